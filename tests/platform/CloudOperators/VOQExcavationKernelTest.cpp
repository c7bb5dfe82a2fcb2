/*
 * Runs the excavation kernel on small clouds and compares each returned height and region with
 * values worked out by hand or by a second formula. Tables of points go through expectCases, which
 * makes one kernel call per table and relies on results coming back in input order. The grid test
 * recomputes the expected surface from plan distance to the square, and the last test checks that
 * bad curves and parameters throw with a telling message. The tests share just the constant
 * square, so they can run in any order.
 */
#include "VOQExcavationKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
using P = VOQExcavationKernel::Point;
using Region = VOQExcavationKernel::Region;
using Params = VOQExcavationKernel::Parameters;

// A 40 mm square from (30, 30) to (70, 70) at level 0.
const std::vector<P> kSquare = {{30, 30, 0}, {70, 30, 0}, {70, 70, 0}, {30, 70, 0}};

// One input point and its expected result. The x and y of the input double as the expected output,
// so only z needs a field of its own.
struct PointCase {
  const char* why;
  P point;
  double z;       // expected z after the edit
  Region region;  // expected region
};

void expectCases(const std::vector<PointCase>& cases, const Params& prm, const std::vector<P>& curve = kSquare) {
  std::vector<P> cloud;
  for (const auto& c : cases) cloud.push_back(c.point);
  const auto r = VOQExcavationKernel::run(cloud, curve, prm);
  // Guards the indexing below. A failed ASSERT leaves this helper but not the calling test, so
  // later tables in the same test still run.
  ASSERT_EQ(r.points.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Height comes from a division by the slope, hence the small tolerance; x and y must be passed
    // through bit for bit and are compared exactly.
    EXPECT_NEAR(r.points[i][2], cases[i].z, 1e-12) << cases[i].why;
    EXPECT_EQ(r.points[i][0], cases[i].point[0]) << cases[i].why << ": x never changes";
    EXPECT_EQ(r.points[i][1], cases[i].point[1]) << cases[i].why << ": y never changes";
    EXPECT_EQ(r.regions[i], cases[i].region) << cases[i].why;
  }
}

TEST(VOQExcavationKernel, ACutDropsTheInsideAndBringsTheRimDownTheSlope) {
  // Height 2 mm, slope 1.5 mm out per mm up: bottom -2, the side reaches level 0 at 3 mm out.
  const Params prm{.height = 2.0, .slope = 1.5};
  // On the side, z is -2 + distance / 1.5. At 1.5 mm out that is -1, so a point at 0 drops while
  // one at -1.5 stays. At 3.5 mm it is about 0.33, above the ground, and a cut never raises a
  // point.
  expectCases({{"inside", {50, 50, 0}, -2.0, Region::Bottom},
               {"inside, above the ground", {40, 60, 7}, -2.0, Region::Bottom},
               {"inside, already below the bottom: stays", {31, 31, -5}, -5.0, Region::Unchanged},
               {"on the curve", {30, 50, 0}, -2.0, Region::Bottom},
               {"1.5 mm out on the side", {71.5, 50, 0}, -1.0, Region::Side},
               {"out past a corner, diagonally", {72, 72, 0}, -2.0 + std::sqrt(8.0) / 1.5, Region::Side},
               {"outside, below the side already", {71.5, 50, -1.5}, -1.5, Region::Unchanged},
               {"3.5 mm out, the side is above the ground", {73.5, 50, 0}, 0.0, Region::Unchanged},
               {"far outside", {200, -100, 0}, 0.0, Region::Unchanged}},
              prm);
}

TEST(VOQExcavationKernel, PointsOfAFlatGridEndOnTheBottomOrTheSideOrStay) {
  std::vector<P> grid;
  for (int i = 0; i <= 100; ++i)
    for (int j = 0; j <= 100; ++j) grid.push_back({i * 1.0, j * 1.0, 0.0});
  const Params prm{.height = 2.0, .slope = 1.5};
  const auto r = VOQExcavationKernel::run(grid, kSquare, prm);
  std::size_t bottom = 0, side = 0;
  for (std::size_t k = 0; k < grid.size(); ++k) {
    const double x = grid[k][0], y = grid[k][1];
    // Each term is 0 while the coordinate lies within 30 to 70, so hypot gives the straight
    // distance to an edge, or to the corner when both are positive: (73, 74) gives 3 and 4, hence
    // 5.
    const double dx = std::max({30.0 - x, 0.0, x - 70.0}), dy = std::max({30.0 - y, 0.0, y - 70.0});
    const double d = std::hypot(dx, dy);  // distance to the square from outside, 0 inside
    const double expected = std::min(0.0, -2.0 + d / 1.5);
    EXPECT_NEAR(r.points[k][2], expected, 1e-12) << x << ", " << y;
    bottom += r.regions[k] == Region::Bottom;
    side += r.regions[k] == Region::Side;
  }
  // Whole coordinates 30 to 70 inclusive make 41 per axis, so points on the curve itself must
  // count as Bottom.
  EXPECT_EQ(bottom, 41u * 41u);
  EXPECT_GT(side, 0u);
  EXPECT_EQ(r.changed, bottom + side);
  EXPECT_EQ(r.bottom, -2.0);
}

// With the sign reversed, the target is 0 - (-2) = 2 and the slope falls outwards, so points may
// only rise. Region::Bottom then labels the flat top of the fill.
TEST(VOQExcavationKernel, ANegativeHeightFills) {
  const Params prm{.height = -2.0, .slope = 1.5};
  expectCases({{"inside, raised to the top", {50, 50, 0}, 2.0, Region::Bottom},
               {"inside, above the top: stays", {50, 50, 5}, 5.0, Region::Unchanged},
               {"1.5 mm out, on the fill slope", {28.5, 50, 0}, 1.0, Region::Side},
               {"outside, above the slope: stays", {28.5, 50, 1.5}, 1.5, Region::Unchanged},
               {"far outside", {0, 0, 0}, 0.0, Region::Unchanged}},
              prm);
}

TEST(VOQExcavationKernel, LevelRuleSlopeZeroAndCurveFormsChangeWhatTheyShould) {
  const std::vector<P> tilted = {{30, 30, 0}, {70, 30, 0}, {70, 70, 4}, {30, 70, 4}};
  expectCases({{"lowest z is 0: bottom -1", {50, 50, 10}, -1.0, Region::Bottom}}, {.height = 1.0}, tilted);
  expectCases({{"mean z is 2: bottom 1", {50, 50, 10}, 1.0, Region::Bottom}},
              {.height = 1.0, .level = VOQExcavationKernel::LevelRule::Mean}, tilted);
  // Were the repeated point counted, the mean would be 8 / 5 = 1.6 and the bottom 0.6 instead of
  // 1.
  std::vector<P> closedMean = tilted;
  closedMean.push_back(tilted.front());
  expectCases({{"the closing repeat counts once in the mean", {50, 50, 10}, 1.0, Region::Bottom}},
              {.height = 1.0, .level = VOQExcavationKernel::LevelRule::Mean}, closedMean);

  // A slope of zero cannot go through the distance / slope formula, so points 0.1 mm either side
  // of the edge pin down the vertical wall.
  expectCases({{"vertical sides: inside to the bottom", {69.9, 50, 0}, -2.0, Region::Bottom},
               {"vertical sides: just outside stays", {70.1, 50, 0}, 0.0, Region::Unchanged}},
              {.height = 2.0, .slope = 0.0});

  // Repeated closing point, clockwise order and a duplicated vertex give the same excavation.
  const std::vector<P> probe = {{50, 50, 0}, {71, 50, 0}, {72, 73, 0}, {10, 10, 0}};
  const Params prm{.height = 2.0, .slope = 1.5};
  const auto reference = VOQExcavationKernel::run(probe, kSquare, prm).points;
  std::vector<P> repeated = kSquare;
  repeated.push_back(kSquare.front());
  std::vector<P> clockwise(kSquare.rbegin(), kSquare.rend());
  std::vector<P> duplicated = {kSquare[0], kSquare[1], kSquare[1], kSquare[2], kSquare[3]};
  // The comparison is exact, so reversing the curve or adding a zero-length edge may not alter
  // even the last bit of a height.
  for (const auto& curve : {repeated, clockwise, duplicated})
    EXPECT_EQ(VOQExcavationKernel::run(probe, curve, prm).points, reference);
}

// Each row breaks one rule. The bow tie has four distinct points, yet its signed areas of -100 and
// +100 cancel; in the tolerance row, points 0.05 apart merge under a tolerance of 0.1, leaving
// one.
TEST(VOQExcavationKernel, RefusesOpenOrDegenerateCurvesAndBadParameters) {
  struct Case {
    const char* why;
    std::vector<P> curve;
    Params prm;
    const char* reason;  // part of the error's text
  } cases[] = {
      {"open curve", kSquare, {.height = 1.0, .closedCurve = false}, "the curve is open"},
      {"two points", {{0, 0, 0}, {10, 0, 0}}, {.height = 1.0}, "fewer than three distinct points (2)"},
      {"two distinct points, repeated",
       {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}},
       {.height = 1.0},
       "fewer than three distinct points (2)"},
      {"collinear points", {{0, 0, 0}, {5, 5, 0}, {10, 10, 0}, {2, 2, 0}}, {.height = 1.0}, "encloses no area"},
      {"a bow tie whose lobes cancel",
       {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}},
       {.height = 1.0},
       "encloses no area"},
      {"points merged by the tolerance",
       {{0, 0, 0}, {0.05, 0, 0}, {0, 0.05, 0}},
       {.height = 1.0, .tolerance = 0.1},
       "fewer than three distinct points (1)"},
      {"no curve at all", {}, {.height = 1.0}, "fewer than three distinct points (0)"},
      {"a non-finite curve point",
       {{0, 0, 0}, {10, 0, NAN}, {0, 10, 0}},
       {.height = 1.0},
       "curve point 1 has a non-finite coordinate"},
      {"a negative slope", kSquare, {.height = 1.0, .slope = -1.0}, "the slope must be"},
      {"a non-finite height", kSquare, {.height = NAN}, "the height is not a finite number"},
      {"a negative tolerance", kSquare, {.height = 1.0, .tolerance = -1.0}, "the tolerance must be"},
  };
  for (const auto& c : cases) {
    try {
      // The cloud is one ordinary point, so a refusal can only stem from the curve or the
      // parameters.
      VOQExcavationKernel::run({{5, 5, 5}}, c.curve, c.prm);
      ADD_FAILURE() << c.why << ": not refused";
    } catch (const std::invalid_argument& e) {
      // Matching part of the message proves that the intended check refused the input, since every
      // refusal throws the same type.
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.why << ": " << e.what();
    }
  }
}

}  // namespace
