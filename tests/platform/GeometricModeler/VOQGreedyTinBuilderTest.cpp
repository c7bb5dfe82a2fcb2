#include "VOQGreedyTinBuilder.h"

#include "VOQMeshHeight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {
using Builder = VOQGreedyTinBuilder;

// Samples in parallel arrays, as the builder takes them.
struct Cloud {
  std::vector<double> x, y, h, tol;
  std::vector<std::uint8_t> imposed;

  void Add(double px, double py, double ph, double t = 0.1) {
    x.push_back(px);
    y.push_back(py);
    h.push_back(ph);
    tol.push_back(t);
  }
  Builder::Samples View() const { return {x, y, h, tol, imposed}; }
  std::size_t Size() const { return x.size(); }
};

// An n x n grid of unit spacing with heights f(x, y) and tolerance t(x, y).
Cloud Grid(
    int n, const std::function<double(double, double)>& f,
    const std::function<double(double, double)>& t = [](double, double) { return 0.1; }) {
  Cloud c;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) c.Add(i, j, f(i, j), t(i, j));
  return c;
}

double Hill(double x, double y) {
  const double dx = x - 14.5, dy = y - 14.5;
  return 10.0 * std::exp(-(dx * dx + dy * dy) / 200.0);
}

// Deterministic pseudo-random numbers in [0, 1).
struct Lcg {
  std::uint64_t s;
  double operator()() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
};

double Cross(const Builder::Vertex& a, const Builder::Vertex& b, double x, double y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// Height of the result at (x, y), found without the builder's own bookkeeping (the tests'
// height oracle over the output triangles); NaN when no triangle contains it.
double SurfaceAt(const Builder::Result& r, double x, double y) {
  return VOQMeshHeight(
      r.triangles.size(),
      [&r](std::size_t k, VOQMeshCorner corners[3]) {
        for (int i = 0; i < 3; ++i) {
          const Builder::Vertex& v = r.vertices[r.triangles[k][i]];
          corners[i] = {v.x, v.y, v.h};
        }
      },
      x, y);
}

// Largest |h - surface| / tolerance over the samples, measured independently; later
// samples at the position of an earlier one are skipped, as the builder skips them.
double MaxRelativeError(const Builder::Result& r, const Cloud& c) {
  double worst = 0.0;
  std::set<std::pair<double, double>> seen;
  for (std::size_t i = 0; i < c.Size(); ++i) {
    if (!seen.insert({c.x[i], c.y[i]}).second) continue;
    const double s = SurfaceAt(r, c.x[i], c.y[i]);
    EXPECT_FALSE(std::isnan(s)) << "sample " << i << " is outside every triangle";
    worst = std::max(worst, VOQMeshError(c.h[i], s) / c.tol[i]);
  }
  return worst;
}

// The triangles are counter-clockwise, every edge is shared by at most two triangles
// running in opposite directions, and together they cover the given area.
void ExpectValidMesh(const Builder::Result& r, double hullArea) {
  std::set<std::pair<std::uint32_t, std::uint32_t>> directed;
  double area = 0.0;
  for (const auto& t : r.triangles) {
    for (std::uint32_t v : t) ASSERT_LT(v, r.vertices.size());
    const double a = Cross(r.vertices[t[0]], r.vertices[t[1]], r.vertices[t[2]].x, r.vertices[t[2]].y);
    EXPECT_GT(a, 0.0) << "triangle not counter-clockwise";
    area += 0.5 * a;
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(directed.insert({t[k], t[(k + 1) % 3]}).second) << "edge used twice in one direction";
  }
  EXPECT_NEAR(area, hullArea, 1e-9 * hullArea);
  // Euler: a triangulated disk with V vertices, B of them on the boundary, has 2V - B - 2 triangles.
  std::size_t boundary = 0;
  for (const auto& e : directed) boundary += directed.count({e.second, e.first}) == 0;
  EXPECT_EQ(r.triangles.size(), 2 * r.vertices.size() - boundary - 2);
}

// Options of a run on `threads` threads (0: the hardware's), the scan team allowed to spin or not.
Builder::Options Threads(std::size_t threads, bool spinning = true) {
  Builder::Options o;
  o.threads = threads;
  o.spinningHelpers = spinning;
  return o;
}

// The same TIN, bit for bit: vertices, triangles and measured errors.
void ExpectSameTin(const Builder::Result& r, const Builder::Result& expected, const Builder::Options& o) {
  const std::string on = "on " + std::to_string(o.threads) + " threads" + (o.spinningHelpers ? "" : ", no spinning");
  ASSERT_EQ(r.vertices.size(), expected.vertices.size()) << on;
  for (std::size_t v = 0; v < r.vertices.size(); ++v)
    ASSERT_EQ(r.vertices[v].sample, expected.vertices[v].sample) << "vertex " << v << " " << on;
  EXPECT_EQ(r.triangles, expected.triangles) << on;
  EXPECT_EQ(r.maxAbsoluteError, expected.maxAbsoluteError) << on;
  EXPECT_EQ(r.samplesAboveTolerance, expected.samplesAboveTolerance) << on;
}

bool HasSample(const Builder::Result& r, std::size_t sample) {
  return std::any_of(r.vertices.begin(), r.vertices.end(),
                     [&](const Builder::Vertex& v) { return v.sample == sample; });
}

TEST(VOQGreedyTinBuilder, PlaneIsReproducedByItsHullCorners) {
  // A grid: the four corners; scattered samples: the corners of their hull.
  const Cloud grid = Grid(11, [](double x, double y) { return 2.0 * x - 3.0 * y + 5.0; });
  const Builder::Result g = Builder().Run(grid.View());
  EXPECT_EQ(g.status, Builder::Status::Converged);
  EXPECT_EQ(g.vertices.size(), 4u);
  EXPECT_EQ(g.triangles.size(), 2u);
  EXPECT_LT(g.maxAbsoluteError, 1e-9);
  EXPECT_EQ(g.samplesAboveTolerance, 0u);

  Cloud scattered;
  Lcg rnd{7};
  for (int i = 0; i < 300; ++i) {
    const double a = 6.283185307179586 * rnd(), rad = 10.0 * std::sqrt(rnd());
    const double x = rad * std::cos(a), y = rad * std::sin(a);
    scattered.Add(x, y, 0.5 * x + 0.25 * y - 1.0, 1e-6);
  }
  const Builder::Result s = Builder().Run(scattered.View());
  EXPECT_EQ(s.status, Builder::Status::Converged);
  EXPECT_LT(s.maxRelativeError, 1.0);
  // Only hull corners: every vertex lies on the hull, so every vertex is on the boundary.
  for (std::size_t v = 0; v < s.vertices.size(); ++v) {
    const auto& a = s.vertices[v];
    const auto& b = s.vertices[(v + 1) % s.vertices.size()];
    for (std::size_t i = 0; i < scattered.Size(); ++i)
      EXPECT_GE(Cross(a, b, scattered.x[i], scattered.y[i]), -1e-9) << "vertices are not the hull, in order";
  }
}

TEST(VOQGreedyTinBuilder, HillIsWithinToleranceWithFewVertices) {
  // The hill is symmetric: its equal errors go to the first node in scan order (121
  // vertices; 107 when floats broke the ties by their rounding).
  const Cloud hill = Grid(30, Hill);
  const Builder::Result r = Builder().Run(hill.View());
  EXPECT_EQ(r.status, Builder::Status::Converged);
  EXPECT_LT(r.vertices.size(), hill.Size() / 7) << r.vertices.size();
  EXPECT_GT(r.vertices.size(), 4u);
  ExpectValidMesh(r, 29.0 * 29.0);
  const double measured = MaxRelativeError(r, hill);
  EXPECT_LE(measured, 1.0 + 1e-9);
  EXPECT_NEAR(r.maxRelativeError, measured, 1e-9);
  EXPECT_NEAR(r.maxAbsoluteError, 0.1 * measured, 1e-9);
  EXPECT_EQ(r.samplesAboveTolerance, 0u);
  // Vertices are samples, with their own position and height.
  for (const auto& v : r.vertices) {
    ASSERT_LT(v.sample, hill.Size());
    EXPECT_EQ(v.x, hill.x[v.sample]);
    EXPECT_EQ(v.y, hill.y[v.sample]);
    EXPECT_EQ(v.h, hill.h[v.sample]);
  }
}

TEST(VOQGreedyTinBuilder, ScatteredSamplesAreWithinTolerance) {
  Cloud c;
  Lcg rnd{11};
  for (int i = 0; i < 800; ++i) {
    const double x = 30.0 * rnd(), y = 20.0 * rnd();
    c.Add(x, y, std::sin(0.2 * x) * std::cos(0.3 * y) * 2.0 + 0.05 * x * y, 0.05 + 0.1 * rnd());
  }
  const Builder::Result r = Builder().Run(c.View());
  EXPECT_EQ(r.status, Builder::Status::Converged);
  EXPECT_LE(MaxRelativeError(r, c), 1.0 + 1e-9);
  EXPECT_LT(r.vertices.size(), c.Size() / 3) << r.vertices.size();
}

TEST(VOQGreedyTinBuilder, FinerToleranceGivesMoreVerticesPerArea) {
  // The same relief repeats in both halves; the left half asks for ten times finer.
  auto relief = [](double x, double y) { return 2.0 * std::sin(x * 0.2) * std::sin(y * 0.3); };
  const Cloud c = Grid(
      30, [&](double x, double y) { return relief(std::fmod(x, 15.0), y); },
      [](double x, double) { return x < 15.0 ? 0.01 : 0.1; });
  const Builder::Result r = Builder().Run(c.View());
  EXPECT_LE(MaxRelativeError(r, c), 1.0 + 1e-9);
  std::size_t fine = 0, coarse = 0;
  for (const auto& v : r.vertices) ++(v.x < 15.0 ? fine : coarse);
  EXPECT_GT(fine, 3 * coarse) << fine << " vs " << coarse;
}

TEST(VOQGreedyTinBuilder, ImposedSamplesAreVerticesWhateverTheBudget) {
  // On a plane nothing but the corners is needed; interior and hull-edge samples
  // imposed must be there all the same, even past the vertex budget.
  Cloud c = Grid(10, [](double x, double y) { return x + y; });
  c.imposed.assign(c.Size(), 0);
  const std::vector<std::size_t> imposed = {5, 23, 44, 45, 67, 90, 99 - 9, 31};
  for (std::size_t i : imposed) c.imposed[i] = 1;
  for (std::size_t budget : {std::size_t{3}, std::size_t{100}}) {
    Builder::Options o;
    o.maxVertices = budget;
    const Builder::Result r = Builder(o).Run(c.View());
    std::size_t extra = 0;
    for (std::size_t i : imposed) {
      EXPECT_TRUE(HasSample(r, i)) << "imposed sample " << i << " missing, budget " << budget;
      extra += i != 0 && i != 9 && i != 90 && i != 99;
    }
    EXPECT_EQ(r.vertices.size(), 4 + extra);
    ExpectValidMesh(r, 81.0);
    EXPECT_LT(r.maxAbsoluteError, 1e-9);
  }
}

TEST(VOQGreedyTinBuilder, BudgetIsHonoured) {
  const Cloud hill = Grid(30, Hill, [](double, double) { return 0.001; });
  Builder::Options o;
  o.maxVertices = 40;
  const Builder::Result r = Builder(o).Run(hill.View());
  EXPECT_EQ(r.status, Builder::Status::BudgetReached);
  EXPECT_EQ(r.vertices.size(), 40u);
  ExpectValidMesh(r, 29.0 * 29.0);
  std::size_t above = 0;
  for (std::size_t i = 0; i < hill.Size(); ++i)
    above += VOQMeshError(hill.h[i], SurfaceAt(r, hill.x[i], hill.y[i])) > 0.001 * (1.0 + 1e-9);
  EXPECT_GT(r.samplesAboveTolerance, 0u);
  EXPECT_NEAR(static_cast<double>(r.samplesAboveTolerance), static_cast<double>(above), 2.0);
  EXPECT_NEAR(r.maxRelativeError, MaxRelativeError(r, hill), 1e-6);
}

TEST(VOQGreedyTinBuilder, DuplicatesKeepTheFirstAndAreSkipped) {
  // A plane with a later duplicate far off the plane: skipped, so it changes nothing.
  Cloud c = Grid(5, [](double x, double y) { return x - y; });
  c.Add(2, 2, 100.0);
  // A later duplicate of a hull corner: the corner keeps the first sample.
  c.Add(4, 4, -50.0);
  Builder::Result r = Builder().Run(c.View());
  EXPECT_EQ(r.vertices.size(), 4u);
  EXPECT_LT(r.maxAbsoluteError, 1e-9);
  EXPECT_TRUE(HasSample(r, 24));
  EXPECT_FALSE(HasSample(r, c.Size() - 1));

  // The first of two is off the plane and the second on it: the first becomes the vertex,
  // and an imposed flag on the duplicate imposes the kept sample.
  Cloud d = Grid(5, [](double x, double y) { return x - y; });
  d.h[12] = 7.0;
  d.Add(2, 2, 0.0);
  d.imposed.assign(d.Size(), 0);
  d.Add(1, 1, 0.0);
  d.imposed.push_back(1);
  r = Builder().Run(d.View());
  ASSERT_TRUE(HasSample(r, 12));
  EXPECT_FALSE(HasSample(r, 25));
  EXPECT_TRUE(HasSample(r, 6));
  EXPECT_FALSE(HasSample(r, 26));
  for (const auto& v : r.vertices) {
    if (v.sample == 12) {
      EXPECT_EQ(v.h, 7.0);
    }
  }
}

TEST(VOQGreedyTinBuilder, BadInputIsRefusedWithTheReason) {
  struct Case {
    const char* why;
    Cloud cloud;
    const char* message;
  };
  auto make = [](std::vector<std::array<double, 2>> xy) {
    Cloud c;
    for (const auto& p : xy) c.Add(p[0], p[1], 1.0);
    return c;
  };
  std::vector<Case> cases = {
      {"no sample", Cloud{}, "fewer than three distinct"},
      {"two samples", make({{0, 0}, {1, 0}}), "fewer than three distinct"},
      {"three samples, two distinct", make({{0, 0}, {1, 0}, {0, 0}}), "fewer than three distinct"},
      {"collinear", make({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-5, -5}}), "collinear"},
      {"collinear with duplicates", make({{0, 0}, {0, 1}, {0, 1}, {0, 2}}), "collinear"},
  };
  Cloud c = make({{0, 0}, {1, 0}, {0, 1}});
  c.tol[1] = 0.0;
  cases.push_back({"zero tolerance", c, "sample 1: tolerance"});
  c = make({{0, 0}, {1, 0}, {0, 1}});
  c.h[2] = std::nan("");
  cases.push_back({"height not a number", c, "sample 2: height"});
  c = make({{0, 0}, {1, 0}, {0, 1}});
  c.x[0] = INFINITY;
  cases.push_back({"infinite coordinate", c, "sample 0: coordinate"});
  c = make({{0, 0}, {1, 0}, {0, 1}});
  c.y.pop_back();
  cases.push_back({"lengths differ", c, "different lengths"});
  c = make({{0, 0}, {1, 0}, {0, 1}});
  c.imposed = {1};
  cases.push_back({"imposed flags", c, "imposed"});
  c = make({{0, 0}, {1, 0}, {0, 1}});
  c.tol = {0.1, 0.1};
  cases.push_back({"tolerances", c, "tolerance must have"});

  for (const Case& k : cases) {
    try {
      Builder().Run(k.cloud.View());
      ADD_FAILURE() << k.why << ": no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << k.why << ": " << e.what();
    }
  }
}

TEST(VOQGreedyTinBuilder, OneToleranceAppliesToAll) {
  Cloud c = Grid(30, Hill);
  const Builder::Result perSample = Builder().Run(c.View());
  c.tol = {0.1};
  const Builder::Result shared = Builder().Run(c.View());
  EXPECT_EQ(shared.vertices.size(), perSample.vertices.size());
  EXPECT_EQ(shared.maxAbsoluteError, perSample.maxAbsoluteError);
}

// Large enough for the callback to be polled in set-up and during insertion.
class VOQGreedyTinBuilderProgress : public testing::Test {
 protected:
  Cloud cloud = Grid(
      300, [](double x, double y) { return 20.0 * std::sin(x * 0.05) * std::cos(y * 0.07); },
      [](double, double) { return 0.2; });
};

TEST_F(VOQGreedyTinBuilderProgress, ReportsRisingFractionsUpToOne) {
  std::vector<double> seen;
  Builder::Options o;
  o.progress = [&](double f) {
    seen.push_back(f);
    return false;
  };
  const Builder::Result r = Builder(o).Run(cloud.View());
  EXPECT_EQ(r.status, Builder::Status::Converged);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GE(seen.front(), 0.0);
  EXPECT_EQ(seen.back(), 1.0);

  // The large loops run in parallel chunks: a second run, without callback, is the same.
  const Builder::Result again = Builder().Run(cloud.View());
  EXPECT_EQ(again.triangles, r.triangles);
  ASSERT_EQ(again.vertices.size(), r.vertices.size());
  for (std::size_t v = 0; v < r.vertices.size(); ++v) EXPECT_EQ(again.vertices[v].sample, r.vertices[v].sample);
}

TEST_F(VOQGreedyTinBuilderProgress, InterruptionStopsWithAValidPartialResult) {
  // Interrupted at the first poll: during set-up, nothing measured.
  Builder::Options o;
  o.progress = [](double) { return true; };
  Builder::Result r = Builder(o).Run(cloud.View());
  EXPECT_EQ(r.status, Builder::Status::Interrupted);
  EXPECT_EQ(r.vertices.size(), 4u);
  EXPECT_TRUE(std::isnan(r.maxRelativeError));

  // Interrupted after insertions began: the TIN so far, measured.
  int calls = 0;
  o.progress = [&](double) { return ++calls == 3; };
  r = Builder(o).Run(cloud.View());
  EXPECT_EQ(r.status, Builder::Status::Interrupted);
  EXPECT_EQ(calls, 3);
  EXPECT_GT(r.vertices.size(), 4u);
  ExpectValidMesh(r, 299.0 * 299.0);
  EXPECT_GT(r.maxRelativeError, 1.0);
  EXPECT_GT(r.samplesAboveTolerance, 0u);
}

// Samples of rough relief on an n x n lattice of spacing (dx, dy) from (x0, y0), tolerance t.
double Rough(double x, double y) {
  return 3.0 * std::sin(0.31 * x) * std::cos(0.23 * y) + 1.5 * std::sin(0.9 * x + 0.4 * y) + 0.05 * x;
}

Cloud Lattice(int n, double x0, double y0, double dx, double dy, double t) {
  Cloud c;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) c.Add(x0 + i * dx, y0 + j * dy, Rough(i, j), t);
  return c;
}

// Samples above their tolerance, counted independently of the builder (each once).
std::size_t AboveTolerance(const Builder::Result& r, const Cloud& c) {
  std::size_t above = 0;
  std::set<std::pair<double, double>> seen;
  for (std::size_t i = 0; i < c.Size(); ++i)
    if (seen.insert({c.x[i], c.y[i]}).second) above += VOQMeshError(c.h[i], SurfaceAt(r, c.x[i], c.y[i])) > c.tol[i];
  return above;
}

// Grids take the lattice path; these cases are the ones where its node bookkeeping differs
// from a list of samples: holes, a hull that is not the grid's rectangle, imposed and
// duplicate samples, several tolerances, a budget, spacings that are not whole numbers.
TEST(VOQGreedyTinBuilderLattice, HolesAndACutCornerAreWithinToleranceAndCovered) {
  // Holes inside (a block and scattered nodes) and a corner cut off along a diagonal: the
  // hull is a pentagon of area 29^2 - 8^2 / 2.
  const Cloud full = Lattice(30, 0.0, 0.0, 1.0, 1.0, 0.3);
  Cloud c;
  Lcg rnd{5};
  for (std::size_t k = 0; k < full.Size(); ++k) {
    const int i = static_cast<int>(k % 30), j = static_cast<int>(k / 30);
    const bool block = i >= 10 && i < 16 && j >= 12 && j < 20;
    if (i + j < 8 || block || (rnd() < 0.1 && i > 0 && j > 0 && i < 29 && j < 29)) continue;
    c.Add(full.x[k], full.y[k], full.h[k], full.tol[k]);
  }
  const Builder::Result r = Builder().Run(c.View());
  EXPECT_EQ(r.status, Builder::Status::Converged);
  ExpectValidMesh(r, 29.0 * 29.0 - 32.0);
  EXPECT_LE(MaxRelativeError(r, c), 1.0 + 1e-9);
  EXPECT_NEAR(r.maxRelativeError, MaxRelativeError(r, c), 1e-9);
  EXPECT_EQ(r.samplesAboveTolerance, 0u);
  for (const auto& v : r.vertices) {
    ASSERT_LT(v.sample, c.Size());
    EXPECT_EQ(v.x, c.x[v.sample]);
    EXPECT_EQ(v.y, c.y[v.sample]);
    EXPECT_EQ(v.h, c.h[v.sample]);
  }
}

TEST(VOQGreedyTinBuilderLattice, ImposedAndDuplicateSamplesOnAGridWithHoles) {
  // A plane: only the imposed samples join the corners. A later duplicate with the flag
  // imposes the node's first sample; a hole next to an imposed node changes nothing.
  Cloud c;
  for (int j = 0; j < 12; ++j)
    for (int i = 0; i < 12; ++i)
      if (!(i == 6 && j == 5)) c.Add(i, j, 0.5 * i - 0.25 * j, 0.01);
  c.imposed.assign(c.Size(), 0);
  const std::size_t interior = 5 * 12 + 6 - 1 + 12, edge = 7;  // (5, 6) and (7, 0)
  c.imposed[interior] = 1;
  c.imposed[edge] = 1;
  c.Add(3, 9, 0.5 * 3 - 0.25 * 9);  // duplicate of (3, 9), flagged
  c.imposed.push_back(1);
  Builder::Options o;
  o.maxVertices = 3;
  const Builder::Result r = Builder(o).Run(c.View());
  EXPECT_TRUE(HasSample(r, interior));
  EXPECT_TRUE(HasSample(r, edge));
  EXPECT_TRUE(HasSample(r, 9 * 12 + 3 - 1)) << "the first sample at (3, 9)";
  EXPECT_FALSE(HasSample(r, c.Size() - 1)) << "the duplicate";
  EXPECT_EQ(r.vertices.size(), 7u);
  ExpectValidMesh(r, 121.0);
  EXPECT_LT(r.maxAbsoluteError, 1e-9);
}

TEST(VOQGreedyTinBuilderLattice, PerSampleTolerancesAndBudgetAreMeasuredExactly) {
  // Ten times finer on the left third; then a budget that stops early: the count of
  // samples above tolerance is that of an independent count, each sample once, although
  // samples on shared edges are scanned by two triangles.
  Cloud c = Lattice(36, 0.0, 0.0, 1.0, 1.0, 0.5);
  for (std::size_t k = 0; k < c.Size(); ++k)
    if (c.x[k] < 12.0) c.tol[k] = 0.05;
  const Builder::Result r = Builder().Run(c.View());
  EXPECT_EQ(r.status, Builder::Status::Converged);
  EXPECT_LE(MaxRelativeError(r, c), 1.0 + 1e-9);
  std::size_t fine = 0, coarse = 0;
  for (const auto& v : r.vertices) ++(v.x < 12.0 ? fine : (v.x >= 24.0 ? coarse : fine));
  EXPECT_GT(fine, coarse);

  Builder::Options o;
  o.maxVertices = 60;
  const Builder::Result b = Builder(o).Run(c.View());
  EXPECT_EQ(b.status, Builder::Status::BudgetReached);
  EXPECT_EQ(b.vertices.size(), 60u);
  ExpectValidMesh(b, 35.0 * 35.0);
  EXPECT_GT(b.samplesAboveTolerance, 0u);
  EXPECT_EQ(b.samplesAboveTolerance, AboveTolerance(b, c));
  EXPECT_NEAR(b.maxRelativeError, MaxRelativeError(b, c), 1e-9);

  // The same budget with one tolerance given for all, which the measure handles apart.
  const Cloud each = Lattice(36, 0.0, 0.0, 1.0, 1.0, 0.5);
  Cloud one = each;
  one.tol = {0.5};
  const Builder::Result s = Builder(o).Run(one.View());
  EXPECT_EQ(s.status, Builder::Status::BudgetReached);
  EXPECT_GT(s.samplesAboveTolerance, 0u);
  EXPECT_EQ(s.samplesAboveTolerance, AboveTolerance(s, each));
  EXPECT_NEAR(s.maxRelativeError, MaxRelativeError(s, each), 1e-9);
}

TEST(VOQGreedyTinBuilderLattice, HeightsFarRangingAgainstTheToleranceAreScannedExactly) {
  // Heights are scanned as floats only when their rounding is far below the tolerance;
  // here a steep slope spans 10^6 tolerances: the scans keep doubles, and the result is
  // as exact as with gentle heights (every sample within tolerance, measured alike).
  Cloud steep = Lattice(40, 0.0, 0.0, 1.0, 1.0, 0.05);
  for (std::size_t k = 0; k < steep.Size(); ++k) steep.h[k] += 1e4 * steep.x[k];
  const Builder::Result r = Builder().Run(steep.View());
  EXPECT_EQ(r.status, Builder::Status::Converged);
  const double measured = MaxRelativeError(r, steep);
  EXPECT_LE(measured, 1.0 + 1e-9);
  EXPECT_NEAR(r.maxRelativeError, measured, 1e-6);
  EXPECT_EQ(r.samplesAboveTolerance, 0u);
  ExpectValidMesh(r, 39.0 * 39.0);
}

TEST(VOQGreedyTinBuilderLattice, LatticeAndScatteredPathsAgree) {
  // Each grid as it is (lattice path), and with one sample nudged off the lattice by a
  // thousandth of a step (scattered path): both within tolerance on every sample, with
  // about as many vertices. The grids: unit steps, and steps 0.1 x 0.3 far from the
  // origin (positions rounded). The unit grid shuffled gives the same TIN: the lattice
  // path takes its nodes in lattice order, whatever the input order.
  struct Case {
    const char* why;
    Cloud cloud;
    double area;
  };
  constexpr int kSide = 48;
  const auto nudge = [](Cloud c, double by) {
    c.x[kSide * 20 + 17] += by;
    return c;
  };
  const Cloud unit = Lattice(kSide, 0.0, 0.0, 1.0, 1.0, 0.25);
  const Cloud far = Lattice(kSide, 5e5, 2e6, 0.1, 0.3, 0.25);
  Cloud shuffled = unit;
  Lcg rnd{9};
  for (std::size_t k = shuffled.Size(); k-- > 1;) {
    const auto m = static_cast<std::size_t>(rnd() * static_cast<double>(k + 1));
    std::swap(shuffled.x[k], shuffled.x[m]);
    std::swap(shuffled.y[k], shuffled.y[m]);
    std::swap(shuffled.h[k], shuffled.h[m]);
  }
  const double unitArea = 47.0 * 47.0, farArea = 47.0 * 0.1 * 47.0 * 0.3;
  const std::vector<Case> cases = {
      {"unit grid", unit, unitArea},
      {"unit grid, one sample nudged", nudge(unit, 1e-3), unitArea},
      {"unit grid shuffled", shuffled, unitArea},
      {"0.1 x 0.3 grid far out", far, farArea},
      {"0.1 x 0.3 grid far out, one sample nudged", nudge(far, 1e-4), farArea},
  };
  std::vector<Builder::Result> results;
  for (const Case& k : cases) {
    results.push_back(Builder().Run(k.cloud.View()));
    const Builder::Result& r = results.back();
    EXPECT_EQ(r.status, Builder::Status::Converged) << k.why;
    EXPECT_LE(MaxRelativeError(r, k.cloud), 1.0 + 1e-9) << k.why;
    EXPECT_EQ(r.samplesAboveTolerance, 0u) << k.why;
    ExpectValidMesh(r, k.area);
  }
  const auto near = [&](std::size_t a, std::size_t b) {
    const double na = static_cast<double>(results[a].vertices.size());
    const double nb = static_cast<double>(results[b].vertices.size());
    EXPECT_NEAR(na, nb, 0.05 * nb) << cases[a].why << " vs " << cases[b].why;
  };
  near(1, 0);
  near(4, 3);
  EXPECT_GT(results[0].vertices.size(), 100u);
  ASSERT_EQ(results[2].vertices.size(), results[0].vertices.size());
  for (std::size_t v = 0; v < results[0].vertices.size(); ++v) {
    EXPECT_EQ(results[2].vertices[v].x, results[0].vertices[v].x);
    EXPECT_EQ(results[2].vertices[v].y, results[0].vertices[v].y);
  }
}

TEST(VOQGreedyTinBuilder, SameInputSameOutput) {
  Cloud c;
  Lcg rnd{3};
  for (int i = 0; i < 500; ++i) c.Add(std::floor(40.0 * rnd()), std::floor(40.0 * rnd()), 10.0 * rnd(), 0.5);
  const Builder::Result a = Builder().Run(c.View());
  const Builder::Result b = Builder().Run(c.View());
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  for (std::size_t v = 0; v < a.vertices.size(); ++v) EXPECT_EQ(a.vertices[v].sample, b.vertices[v].sample);
  EXPECT_EQ(a.triangles, b.triangles);
  EXPECT_EQ(a.maxAbsoluteError, b.maxAbsoluteError);
  // Random heights on integer positions (many duplicates, collinear and cocircular points).
  EXPECT_LE(MaxRelativeError(a, c), 1.0 + 1e-9);
}
}  // namespace

namespace {
TEST(VOQGreedyTinBuilderLattice, LargeGridsScannedByTheTeamAreExactAndRepeatable) {
  // From 2^16 nodes on, the stars of the insertions are scanned in bands shared by several
  // threads: the TIN must be the same at every run, whatever the input order and the
  // threads (four asked for: the sleeping helpers, the spinning team and the pager, which
  // commits the pages of the triangulation's arrays (8 MiB here) while the insertions write
  // them, run even on a machine of few cores), and every sample within its tolerance
  // (checked independently on a spread subset).
  constexpr int kSide = 257;
  const Cloud grid = Lattice(kSide, 0.0, 0.0, 1.0, 1.0, 0.15);
  Cloud reversed = grid;
  std::reverse(reversed.x.begin(), reversed.x.end());
  std::reverse(reversed.y.begin(), reversed.y.end());
  std::reverse(reversed.h.begin(), reversed.h.end());
  const Builder::Result a = Builder(Threads(1)).Run(grid.View());
  const Builder::Result c = Builder().Run(reversed.View());
  ASSERT_EQ(a.status, Builder::Status::Converged);
  EXPECT_GT(a.vertices.size(), 1000u);
  EXPECT_EQ(a.samplesAboveTolerance, 0u);
  EXPECT_LE(a.maxRelativeError, 1.0);
  for (const Builder::Options& o : {Threads(0), Threads(4), Threads(4, false)})
    ExpectSameTin(Builder(o).Run(grid.View()), a, o);
  ASSERT_EQ(a.vertices.size(), c.vertices.size());
  for (std::size_t v = 0; v < a.vertices.size(); ++v)
    EXPECT_EQ(c.vertices[v].sample, grid.Size() - 1 - a.vertices[v].sample);
  EXPECT_EQ(a.triangles, c.triangles);
  double worst = 0.0;
  for (std::size_t i = 0; i < grid.Size(); i += 211)
    worst = std::max(worst, VOQMeshError(grid.h[i], SurfaceAt(a, grid.x[i], grid.y[i])) / grid.tol[i]);
  EXPECT_LE(worst, 1.0 + 1e-9);
}

TEST(VOQGreedyTinBuilder, ScatteredSamplesGiveTheSameTinWhateverTheThreads) {
  // 70 000 samples: five chunks for the set-up loops, so that four threads share them.
  Cloud c;
  Lcg rnd{17};
  for (int i = 0; i < 70000; ++i) {
    const double x = 300.0 * rnd(), y = 200.0 * rnd();
    c.Add(x, y, 5.0 * std::sin(x / 17.0) * std::cos(y / 23.0) + 0.3 * rnd(), 0.2);
  }
  const Builder::Result one = Builder(Threads(1)).Run(c.View());
  EXPECT_EQ(one.status, Builder::Status::Converged);
  for (const Builder::Options& o : {Threads(0), Threads(4)}) ExpectSameTin(Builder(o).Run(c.View()), one, o);
}
}  // namespace

namespace {
TEST(VOQGreedyTinBuilderLattice, TiesInALargeTriangleGoToTheFirstNodeInScanOrder) {
  // A 513 x 513 grid whose heights are exactly the TIN of the four corners and the
  // bottom middle node p = (256, 0): min(x, 256 - y / 2, 512 - x), peaking at p, which is
  // so inserted first. Two bumps then stand above it in the triangle (0, 0), p, (0, 512),
  // whose box (257 x 513 nodes) is scanned in bands by several threads: the next vertex
  // is the higher bump, and of two equal ones the first in scan order (rows upwards,
  // then columns), whichever band found it. Every height is a whole number: the errors
  // tie exactly.
  struct Bump {
    int i, j;
    double height;
  };
  struct Case {
    const char* why;
    Bump a, b;
    int expectedI, expectedJ;
  };
  const std::vector<Case> cases = {
      {"equal bumps in rows far apart: the lower row", {40, 400, 100.0}, {40, 100, 100.0}, 40, 100},
      {"the upper bump higher by one", {40, 400, 101.0}, {40, 100, 100.0}, 40, 400},
      {"equal bumps in one row: the left one", {60, 200, 100.0}, {40, 200, 100.0}, 40, 200},
  };
  constexpr int kSide = 513;
  for (const Case& k : cases) {
    Cloud c = Grid(
        kSide,
        [](double x, double y) {
          return std::min({x, 256.0 - y / 2.0, 512.0 - x});
        },
        [](double, double) { return 1.0; });
    for (const Bump& b : {k.a, k.b}) c.h[static_cast<std::size_t>(b.j * kSide + b.i)] += b.height;
    Builder::Options o;
    o.maxVertices = 6;
    const Builder::Result r = Builder(o).Run(c.View());
    ASSERT_EQ(r.vertices.size(), 6u) << k.why;
    EXPECT_EQ(r.vertices[4].sample, static_cast<std::size_t>(256)) << k.why;
    EXPECT_EQ(r.vertices[5].sample, static_cast<std::size_t>(k.expectedJ * kSide + k.expectedI)) << k.why;
  }
}
}  // namespace

namespace {
// A footprint as rings of lattice nodes (i, j), corners only; the outline given to the builder
// runs through every node on each ring's sides, so that its straight runs are merged again.
using Ring = std::vector<std::pair<int, int>>;

// Even-odd test against the rings, with a point exactly on a side counting as inside.
bool InRings(const std::vector<Ring>& rings, double x, double y) {
  bool in = false;
  for (const Ring& ring : rings)
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const auto [ax, ay] = ring[k];
      const auto [bx, by] = ring[(k + 1) % ring.size()];
      const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
      if (cross == 0.0 && x >= std::min(ax, bx) && x <= std::max(ax, bx) && y >= std::min(ay, by) &&
          y <= std::max(ay, by))
        return true;
      if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / static_cast<double>(by - ay)) in = !in;
    }
  return in;
}

double RingsArea(const std::vector<Ring>& rings) {
  double area = 0.0;
  for (const Ring& ring : rings)
    for (std::size_t k = 0; k < ring.size(); ++k) {
      const auto [ax, ay] = ring[k];
      const auto [bx, by] = ring[(k + 1) % ring.size()];
      area += 0.5 * (static_cast<double>(ax) * by - static_cast<double>(bx) * ay);
    }
  return area;
}

// The nodes of an n x n lattice in the rings (spacing 1, rough heights), and the outline edges
// through every node on their sides.
struct Footprinted {
  Cloud cloud;
  std::vector<std::array<std::uint32_t, 2>> outline;
};
Footprinted OnRings(int n, const std::vector<Ring>& rings, double tolerance) {
  Footprinted f;
  std::vector<int> at(static_cast<std::size_t>(n * n), -1);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (InRings(rings, i, j)) {
        at[static_cast<std::size_t>(j * n + i)] = static_cast<int>(f.cloud.Size());
        f.cloud.Add(i, j, Rough(i, j), tolerance);
      }
  for (const Ring& ring : rings)
    for (std::size_t k = 0; k < ring.size(); ++k) {
      auto [i, j] = ring[k];
      const auto [bi, bj] = ring[(k + 1) % ring.size()];
      const int si = (bi > i) - (bi < i), sj = (bj > j) - (bj < j);
      for (; i != bi || j != bj; i += si, j += sj)
        f.outline.push_back({static_cast<std::uint32_t>(at[static_cast<std::size_t>(j * n + i)]),
                             static_cast<std::uint32_t>(at[static_cast<std::size_t>((j + sj) * n + i + si)])});
    }
  return f;
}
}  // namespace

// With an outline the surface covers its footprint and no more: no triangle over the notch of
// a C or over a hole, the area that of the rings, every sample within its tolerance; on the
// lattice path and on the scattered one (an extra sample off the lattice).
TEST(VOQGreedyTinBuilderFootprint, TheSurfaceCoversTheOutlinesFootprintAndNoMore) {
  struct Layout {
    const char* why;
    std::vector<Ring> rings;
  };
  const int n = 24;
  const std::vector<Layout> layouts = {
      {"a C: the notch is left open", {{{0, 0}, {23, 0}, {23, 6}, {6, 6}, {6, 17}, {23, 17}, {23, 23}, {0, 23}}}},
      {"a square with a hole", {{{0, 0}, {23, 0}, {23, 23}, {0, 23}}, {{8, 8}, {8, 15}, {15, 15}, {15, 8}}}},
      {"two squares side by side, one vertex in common",
       {{{0, 0}, {11, 0}, {11, 11}, {0, 11}}, {{11, 11}, {23, 11}, {23, 23}, {11, 23}}}},
      {"a staircase", {{{0, 0}, {23, 0}, {23, 4}, {19, 4}, {19, 8}, {15, 8}, {15, 12}, {11, 12}, {11, 16}, {0, 16}}}},
  };
  for (const Layout& layout : layouts)
    for (const bool scattered : {false, true}) {
      SCOPED_TRACE(std::string(layout.why) + (scattered ? ", scattered" : ", lattice"));
      Footprinted f = OnRings(n, layout.rings, 0.2);
      if (scattered) f.cloud.Add(0.5, 0.25, Rough(0.5, 0.25), 0.2);
      const Builder::Result r = Builder().Run({f.cloud.x, f.cloud.y, f.cloud.h, f.cloud.tol, {}, f.outline});
      EXPECT_EQ(r.status, Builder::Status::Converged);
      EXPECT_FALSE(r.outlineCrossed);
      double area = 0.0;
      std::set<std::pair<std::uint32_t, std::uint32_t>> directed;
      for (const auto& t : r.triangles) {
        const Builder::Vertex &a = r.vertices[t[0]], &b = r.vertices[t[1]], &c = r.vertices[t[2]];
        const double twice = Cross(a, b, c.x, c.y);
        EXPECT_GT(twice, 0.0) << "triangle not counter-clockwise";
        area += 0.5 * twice;
        EXPECT_TRUE(InRings(layout.rings, (a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3)) << "a triangle off the footprint";
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(directed.insert({t[k], t[(k + 1) % 3]}).second);
      }
      EXPECT_NEAR(area, RingsArea(layout.rings), 1e-9);
      EXPECT_LE(MaxRelativeError(r, f.cloud), 1.0 + 1e-9);
      EXPECT_NEAR(r.maxRelativeError, MaxRelativeError(r, f.cloud), 1e-9);
      EXPECT_EQ(r.samplesAboveTolerance, AboveTolerance(r, f.cloud));
      for (const Ring& ring : layout.rings)
        for (const auto& [i, j] : ring)
          EXPECT_TRUE(std::any_of(r.vertices.begin(), r.vertices.end(),
                                  [&](const Builder::Vertex& v) { return v.x == i && v.y == j; }))
              << "corner (" << i << ", " << j << ") is no vertex";
    }
}

// An outline along the hull's boundary changes nothing, bit for bit (a full grid, edges given
// once per side of a node); opposite edges cancel, so two tiles with their common side give the
// hull of both as well.
TEST(VOQGreedyTinBuilderFootprint, AnOutlineAlongTheHullGivesTheHullsTinBitForBit) {
  const int n = 20;
  const Footprinted full = OnRings(n, {{{0, 0}, {19, 0}, {19, 19}, {0, 19}}}, 0.2);
  const Footprinted tiles = OnRings(n, {{{0, 0}, {9, 0}, {9, 19}, {0, 19}}, {{9, 0}, {19, 0}, {19, 19}, {9, 19}}}, 0.2);
  const Builder::Result plain = Builder().Run(full.cloud.View());
  ExpectSameTin(Builder().Run({full.cloud.x, full.cloud.y, full.cloud.h, full.cloud.tol, {}, full.outline}), plain,
                Builder::Options());
  ExpectSameTin(Builder().Run({tiles.cloud.x, tiles.cloud.y, tiles.cloud.h, tiles.cloud.tol, {}, tiles.outline}), plain,
                Builder::Options());
}

// Samples imposed on the outline and inside stay vertices; the budget still counts them.
TEST(VOQGreedyTinBuilderFootprint, ImposedSamplesAndTheBudgetWithAnOutline) {
  Footprinted f = OnRings(16, {{{0, 0}, {15, 0}, {15, 5}, {5, 5}, {5, 10}, {15, 10}, {15, 15}, {0, 15}}}, 0.01);
  f.cloud.imposed.assign(f.cloud.Size(), 0);
  std::vector<std::size_t> imposed;
  for (std::size_t k = 0; k < f.cloud.Size(); ++k)
    if ((f.cloud.x[k] == 10 && f.cloud.y[k] == 5) || (f.cloud.x[k] == 2 && f.cloud.y[k] == 12)) imposed.push_back(k);
  ASSERT_EQ(imposed.size(), 2u);
  for (const std::size_t k : imposed) f.cloud.imposed[k] = 1;
  Builder::Options o;
  o.maxVertices = 20;
  const Builder::Result r =
      Builder(o).Run({f.cloud.x, f.cloud.y, f.cloud.h, f.cloud.tol, f.cloud.imposed, f.outline});
  EXPECT_EQ(r.status, Builder::Status::BudgetReached);
  EXPECT_EQ(r.vertices.size(), 20u);
  for (const std::size_t k : imposed) EXPECT_TRUE(HasSample(r, k));
}

// Outlines that are none: edges that cross give the convex hull (and say so); a ring turning
// clockwise, an open chain and an edge to no sample are refused.
TEST(VOQGreedyTinBuilderFootprint, OutlinesThatAreNoneAreRefusedOrGiveTheHull) {
  const Cloud c = Lattice(10, 0.0, 0.0, 1.0, 1.0, 0.2);
  const auto node = [](std::uint32_t i, std::uint32_t j) { return j * 10 + i; };
  // Two squares whose sides cross, each counter-clockwise.
  const std::vector<std::array<std::uint32_t, 2>> crossing = {
      {node(0, 0), node(6, 0)}, {node(6, 0), node(6, 6)}, {node(6, 6), node(0, 6)}, {node(0, 6), node(0, 0)},
      {node(3, 3), node(9, 3)}, {node(9, 3), node(9, 9)}, {node(9, 9), node(3, 9)}, {node(3, 9), node(3, 3)}};
  const Builder::Result r = Builder().Run({c.x, c.y, c.h, c.tol, {}, crossing});
  EXPECT_TRUE(r.outlineCrossed);
  ExpectValidMesh(r, 81.0);

  struct Case {
    const char* why;
    std::vector<std::array<std::uint32_t, 2>> outline;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"clockwise",
       {{node(0, 0), node(0, 9)}, {node(0, 9), node(9, 9)}, {node(9, 9), node(9, 0)}, {node(9, 0), node(2, 2)},
        {node(2, 2), node(0, 0)}},
       "clockwise"},
      {"open", {{node(0, 0), node(5, 5)}, {node(5, 5), node(9, 0)}}, "do not close up"},
      {"no sample", {{node(0, 0), 100}, {100, node(0, 0)}}, "refers to no sample"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.why);
    try {
      Builder().Run({c.x, c.y, c.h, c.tol, {}, k.outline});
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(k.message), std::string::npos) << e.what();
    }
  }
}

namespace {
// Whole-number heights on whole-number positions: the error of a sample against a triangle
// of the result as the exact fraction |N| / det (N = det (h - h2) - A (x - x2) - B (y - y2),
// integers), so that a sample at exactly the tolerance is told from one just above it.
struct ExactError {
  std::int64_t num = -1, det = 1;  // num -1: no triangle holds the sample
  bool Above(std::int64_t tol) const { return num > tol * det; }
  bool At(std::int64_t tol) const { return num == tol * det; }
};

ExactError ExactErrorAt(const Builder::Result& r, std::int64_t x, std::int64_t y, std::int64_t h) {
  for (const auto& t : r.triangles) {
    std::int64_t vx[3], vy[3], vh[3];
    for (int k = 0; k < 3; ++k) {
      const Builder::Vertex& v = r.vertices[t[k]];
      vx[k] = std::llround(v.x);
      vy[k] = std::llround(v.y);
      vh[k] = std::llround(v.h);
    }
    bool inside = true;
    for (int k = 0; k < 3 && inside; ++k) {
      const int q = (k + 1) % 3;
      inside = (vx[q] - vx[k]) * (y - vy[k]) - (vy[q] - vy[k]) * (x - vx[k]) >= 0;
    }
    if (!inside) continue;
    const std::int64_t d1x = vx[0] - vx[2], d1y = vy[0] - vy[2], d2x = vx[1] - vx[2], d2y = vy[1] - vy[2];
    const std::int64_t d1h = vh[0] - vh[2], d2h = vh[1] - vh[2];
    const std::int64_t det = d1x * d2y - d1y * d2x;
    const std::int64_t a = d1h * d2y - d2h * d1y, b = d1x * d2h - d2x * d1h;
    const std::int64_t n = det * (h - vh[2]) - a * (x - vx[2]) - b * (y - vy[2]);
    return {n < 0 ? -n : n, det};
  }
  return {};
}

// Whole-metre heights on an n x n grid of unit steps: a plane of whole slopes (`slope` times
// 3 m per column and -2 m per row), and on a third of the nodes a bump of -6 to 6 m, so that
// many triangles have whole heights at every node and many samples lie exactly at a whole
// tolerance. Heights and tolerance are scaled by `unit` (1000: millimetres).
Cloud WholeHeights(int n, double slope, double unit, double tolerance) {
  Cloud c;
  Lcg rnd{23};
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double bump = rnd() < 1.0 / 3.0 ? std::floor(13.0 * rnd()) - 6.0 : 0.0;
      c.Add(i, j, unit * (slope * (3.0 * i - 2.0 * j) + bump), unit * tolerance);
    }
  return c;
}

TEST(VOQGreedyTinBuilder, SamplesAtExactlyTheToleranceAreWithinIt) {
  // A sample is within tolerance when its error is at most the tolerance. On whole heights
  // at a whole tolerance many samples lie exactly at it: replaying the build one vertex at
  // a time (a budget of k vertices stops it after the k-th), every vertex inserted was
  // strictly above the tolerance against the TIN before it, by an exact reference; the
  // result leaves samples at exactly the tolerance, measured as such. On a grid the heights
  // span from a few tolerances (scanned in floats) to thousands (in doubles); a fifth of
  // the nodes lies on no lattice (the scattered path).
  struct Case {
    const char* why;
    double slope;
    std::int64_t tolerance;
    bool scattered;
  };
  for (const Case& k : {Case{"floats", 1.0, 1, false}, Case{"floats, tolerance 3", 1.0, 3, false},
                        Case{"float heights", 5.0, 1, false}, Case{"doubles", 50.0, 1, false},
                        Case{"scattered", 1.0, 1, true}, Case{"scattered, tolerance 3", 1.0, 3, true},
                        Case{"scattered, tolerance 4", 1.0, 4, true}}) {
    SCOPED_TRACE(k.why);
    Cloud c = WholeHeights(k.scattered ? 50 : 25, k.slope, 1.0, static_cast<double>(k.tolerance));
    if (k.scattered) {
      Cloud few;
      Lcg keep{31};
      for (std::size_t s = 0; s < c.Size(); ++s)
        if (keep() < 0.2) few.Add(c.x[s], c.y[s], c.h[s], c.tol[s]);
      c = few;
    }
    const Builder::Result r = Builder().Run(c.View());
    ASSERT_EQ(r.status, Builder::Status::Converged);
    std::size_t at = 0;
    for (std::size_t s = 0; s < c.Size(); ++s) {
      const ExactError e = ExactErrorAt(r, std::llround(c.x[s]), std::llround(c.y[s]), std::llround(c.h[s]));
      ASSERT_GE(e.num, 0) << "sample " << s << " is outside every triangle";
      EXPECT_FALSE(e.Above(k.tolerance)) << "sample " << s;
      at += e.At(k.tolerance);
    }
    EXPECT_GE(at, 3u) << "samples at exactly the tolerance";
    EXPECT_EQ(r.samplesAboveTolerance, 0u);
    EXPECT_EQ(r.maxAbsoluteError, static_cast<double>(k.tolerance));
    EXPECT_EQ(r.maxRelativeError, 1.0);

    // The hull corners first (the vertices of a budget of none), then the insertions.
    ASSERT_GT(r.vertices.size(), 30u);
    Builder::Options none;
    none.maxVertices = 0;
    for (std::size_t v = Builder(none).Run(c.View()).vertices.size(); v < r.vertices.size(); ++v) {
      Builder::Options o;
      o.maxVertices = v;
      const Builder::Result before = Builder(o).Run(c.View());
      ASSERT_EQ(before.vertices.size(), v);
      const std::size_t s = r.vertices[v].sample;
      ASSERT_EQ(before.vertices.back().sample, r.vertices[v - 1].sample);
      const ExactError e = ExactErrorAt(before, std::llround(c.x[s]), std::llround(c.y[s]), std::llround(c.h[s]));
      EXPECT_TRUE(e.Above(k.tolerance)) << "vertex " << v << " (sample " << s << ") was within tolerance: error "
                                        << e.num << " / " << e.det;
    }
  }
}

TEST(VOQGreedyTinBuilderLattice, HeightsInMetresAndInMillimetresGiveTheSameTin) {
  // The same whole-metre heights in metres and in millimetres, the tolerance scaled alike:
  // the decisions are made in doubles, where both are exact, so the TIN is the same.
  struct Case {
    const char* why;
    double slope, tolerance;
  };
  for (const Case& k : {Case{"floats", 1.0, 1.0}, Case{"floats, tolerance 3", 1.0, 3.0},
                        Case{"float heights", 5.0, 1.0}, Case{"doubles", 50.0, 1.0}}) {
    SCOPED_TRACE(k.why);
    const Builder::Result m = Builder().Run(WholeHeights(129, k.slope, 1.0, k.tolerance).View());
    const Builder::Result mm = Builder().Run(WholeHeights(129, k.slope, 1000.0, k.tolerance).View());
    EXPECT_EQ(m.status, Builder::Status::Converged);
    EXPECT_GT(m.vertices.size(), 200u);
    ASSERT_EQ(m.vertices.size(), mm.vertices.size());
    for (std::size_t v = 0; v < m.vertices.size(); ++v) ASSERT_EQ(m.vertices[v].sample, mm.vertices[v].sample);
    EXPECT_EQ(m.triangles, mm.triangles);
    EXPECT_EQ(m.maxRelativeError, mm.maxRelativeError);
    EXPECT_EQ(1000.0 * m.maxAbsoluteError, mm.maxAbsoluteError);
  }
}
}  // namespace
