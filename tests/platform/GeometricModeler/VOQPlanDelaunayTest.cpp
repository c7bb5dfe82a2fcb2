// The plan Delaunay triangulation of scattered points: every distinct point a vertex, the
// hull covered once by counter-clockwise triangles with empty circumcircles, the first of
// duplicate points kept, and clear refusals of what cannot be triangulated.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "VOQPlanDelaunay.h"

namespace {

struct Points {
  std::vector<double> x, y;
  void Add(double px, double py) {
    x.push_back(px);
    y.push_back(py);
  }
};

// Twice the signed area of (a, b, c), the points given by their index in `p`.
double Cross(const Points& p, std::size_t a, std::size_t b, std::size_t c) {
  return (p.x[b] - p.x[a]) * (p.y[c] - p.y[a]) - (p.y[b] - p.y[a]) * (p.x[c] - p.x[a]);
}

// Checks what holds for every triangulation answered: kept indices valid and increasing,
// every kept point used, triangles counter-clockwise, their areas summing to `hullArea`,
// and no kept point strictly inside a triangle's circumcircle (relative margin 1e-9).
void ExpectDelaunayOver(const Points& p, const VOQPlanDelaunay::Result& r, double hullArea) {
  for (std::size_t k = 1; k < r.kept.size(); ++k) ASSERT_LT(r.kept[k - 1], r.kept[k]);
  std::set<int> used;
  double area = 0.0;
  for (const auto& t : r.triangles) {
    for (int v : t) {
      ASSERT_GE(v, 0);
      ASSERT_LT(static_cast<std::size_t>(v), r.kept.size());
      used.insert(v);
    }
    const double twice = Cross(p, r.kept[t[0]], r.kept[t[1]], r.kept[t[2]]);
    EXPECT_GT(twice, 0.0) << "counter-clockwise seen from +z";
    area += twice / 2.0;
  }
  EXPECT_EQ(used.size(), r.kept.size()) << "every kept point is a vertex";
  EXPECT_NEAR(area, hullArea, 1e-9 * hullArea) << "the triangles tile the hull";
  for (const auto& t : r.triangles) {
    const std::size_t a = r.kept[t[0]], b = r.kept[t[1]], c = r.kept[t[2]];
    for (std::size_t d : r.kept) {
      if (d == a || d == b || d == c) continue;
      // In-circle determinant of (a, b, c) counter-clockwise: > 0 strictly inside.
      const double adx = p.x[a] - p.x[d], ady = p.y[a] - p.y[d];
      const double bdx = p.x[b] - p.x[d], bdy = p.y[b] - p.y[d];
      const double cdx = p.x[c] - p.x[d], cdy = p.y[c] - p.y[d];
      const double det = (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) -
                         (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
                         (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
      const double scale = (adx * adx + ady * ady) * (bdx * bdx + bdy * bdy + cdx * cdx + cdy * cdy);
      EXPECT_LE(det, 1e-9 * scale) << "point " << d << " inside the circle of (" << a << ", " << b << ", " << c << ")";
    }
  }
}

TEST(PlanDelaunay, ScatteredPointsGiveTheDelaunayTriangulationOfTheirHull) {
  // 150 points in the unit square from a fixed linear congruential generator, plus its
  // corners so that the hull is known.
  Points p;
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
  };
  for (int k = 0; k < 150; ++k) p.Add(next(), next());
  for (const auto& [cx, cy] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}}) p.Add(cx, cy);

  const VOQPlanDelaunay::Result r = VOQPlanDelaunay::Triangulate(p.x, p.y);
  EXPECT_EQ(r.kept.size(), 154u);
  EXPECT_EQ(r.triangles.size(), 2u * 154 - 2 - 4) << "Euler: 2n - 2 - h triangles for h hull vertices";
  ExpectDelaunayOver(p, r, 1.0);
}

TEST(PlanDelaunay, AGridOfCocircularPointsTriangulatesTheSameWayEveryTime) {
  Points p;
  for (int j = 0; j < 6; ++j)
    for (int i = 0; i < 6; ++i) p.Add(500000.0 + 10.0 * i, 5000000.0 + 10.0 * j);  // UTM-sized coordinates
  const VOQPlanDelaunay::Result r = VOQPlanDelaunay::Triangulate(p.x, p.y);
  EXPECT_EQ(r.triangles.size(), 2u * 5 * 5);
  ExpectDelaunayOver(p, r, 50.0 * 50.0);
  EXPECT_EQ(VOQPlanDelaunay::Triangulate(p.x, p.y).triangles, r.triangles) << "deterministic";
}

TEST(PlanDelaunay, OfDuplicatePointsTheFirstIsKept) {
  Points p;
  p.Add(0, 0);
  p.Add(1, 0);
  p.Add(0, 0);  // a repeat of point 0
  p.Add(0, 1);
  p.Add(1, 0);  // a repeat of point 1
  p.Add(1, 1);
  const VOQPlanDelaunay::Result r = VOQPlanDelaunay::Triangulate(p.x, p.y);
  EXPECT_EQ(r.kept, (std::vector<std::size_t>{0, 1, 3, 5}));
  EXPECT_EQ(r.triangles.size(), 2u);
  ExpectDelaunayOver(p, r, 1.0);
}

TEST(PlanDelaunay, RefusesWhatCannotBeTriangulatedAndSaysWhy) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* why;
    std::vector<double> x, y;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no point", {}, {}, "fewer than 3 non-collinear points"},
      {"two points", {0, 1}, {0, 0}, "fewer than 3 non-collinear points"},
      {"three points, two of them the same", {0, 1, 0}, {0, 1, 0}, "fewer than 3 non-collinear points"},
      {"points on one line", {0, 1, 2, 3, 4}, {0, 2, 4, 6, 8}, "fewer than 3 non-collinear points"},
      {"a coordinate not a number", {0, 1, 0}, {0, 0, nan}, "point 3"},
      {"an infinite coordinate", {0, HUGE_VAL, 0}, {0, 0, 1}, "not a finite number"},
      {"arrays of different sizes", {0, 1, 0}, {0, 0}, "3 x but 2 y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      VOQPlanDelaunay::Triangulate(c.x, c.y);
      ADD_FAILURE() << "triangulated";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
