#include "VOQTinLattice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Deterministic pseudo-random numbers in [0, 1).
struct Lcg {
  std::uint64_t s;
  double operator()() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
  std::int64_t Below(std::int64_t n) { return static_cast<std::int64_t>((*this)() * static_cast<double>(n)); }
};

// A width x height grid of unit steps; heights f(i, j), one tolerance, or one per node.
struct Grid {
  std::int64_t width, height;
  std::vector<double> x, y, h, tol;
  VOQTinLattice lattice;

  template <class F, class T>
  Grid(std::int64_t w, std::int64_t hgt, F f, T t) : width(w), height(hgt) {
    for (std::int64_t j = 0; j < height; ++j)
      for (std::int64_t i = 0; i < width; ++i) {
        x.push_back(static_cast<double>(i));
        y.push_back(static_cast<double>(j));
        h.push_back(f(i, j));
        tol.push_back(t(i, j));
      }
    const bool one = std::all_of(tol.begin(), tol.end(), [&](double v) { return v == tol[0]; });
    if (one) tol.resize(1);
    EXPECT_TRUE(
        lattice.Build(x, y, h, tol, {}, 0.0, static_cast<double>(width - 1), 0.0, static_cast<double>(height - 1)));
  }
  double Tol(std::int64_t node) const { return tol.size() == 1 ? tol[0] : tol[static_cast<std::size_t>(node)]; }
};

// The scan of a triangle worked out node by node in doubles: the nodes of the closed
// triangle and their relative errors against the plane through the vertices.
struct Reference {
  std::int64_t inside = 0;
  double worst = 0.0;
  std::vector<double> error;  // per node of the grid, -1 outside the triangle

  Reference(const Grid& g, const VOQTinLattice::Triangle& t)
      : error(static_cast<std::size_t>(g.width * g.height), -1.0) {
    const double d1x = t.i[0] - t.i[2], d1y = t.j[0] - t.j[2], d2x = t.i[1] - t.i[2], d2y = t.j[1] - t.j[2];
    const double det = d1x * d2y - d1y * d2x;
    const double d1h = t.h[0] - t.h[2], d2h = t.h[1] - t.h[2];
    const double a = (d1h * d2y - d2h * d1y) / det, b = (d1x * d2h - d2x * d1h) / det;
    for (std::int64_t j = 0; j < g.height; ++j)
      for (std::int64_t i = 0; i < g.width; ++i) {
        bool in = true;
        for (int k = 0; k < 3; ++k) {
          const int q = (k + 1) % 3;
          const std::int64_t ex = t.i[q] - t.i[k], ey = t.j[q] - t.j[k];
          in = in && ex * (j - t.j[k]) - ey * (i - t.i[k]) >= 0;
        }
        if (!in) continue;
        ++inside;
        const std::int64_t node = j * g.width + i;
        const double plane = t.h[2] + a * (i - t.i[2]) + b * (j - t.j[2]);
        const double e = std::abs(g.h[static_cast<std::size_t>(node)] - plane) / g.Tol(node);
        error[static_cast<std::size_t>(node)] = e;
        worst = std::max(worst, e);
      }
  }

  std::int64_t CountAbove(double limit) const {
    return std::count_if(error.begin(), error.end(), [&](double e) { return e > limit; });
  }
};

// A random triangle of nodes of g, counter-clockwise, with the grid's heights at its
// vertices; some are slivers, some have a horizontal edge.
VOQTinLattice::Triangle RandomTriangle(const Grid& g, Lcg& rng) {
  for (;;) {
    VOQTinLattice::Triangle t{};
    const std::int64_t span = 1 + rng.Below(std::min(g.width, g.height));
    const std::int64_t i0 = rng.Below(g.width - 1), j0 = rng.Below(g.height - 1);
    for (int k = 0; k < 3; ++k) {
      t.i[k] = std::min(g.width - 1, i0 + rng.Below(span + 1));
      t.j[k] = std::min(g.height - 1, j0 + rng.Below(span + 1));
    }
    if (rng() < 0.2) t.j[1] = t.j[0];
    const std::int64_t det = (t.i[0] - t.i[2]) * (t.j[1] - t.j[2]) - (t.j[0] - t.j[2]) * (t.i[1] - t.i[2]);
    if (det == 0) continue;
    if (det < 0) {
      std::swap(t.i[0], t.i[1]);
      std::swap(t.j[0], t.j[1]);
    }
    for (int k = 0; k < 3; ++k) t.h[k] = g.h[static_cast<std::size_t>(t.j[k] * g.width + t.i[k])];
    return t;
  }
}

// How the scans compute, as Limit() shows it: doubles (1 less 2^-40 of the heights over the
// tolerance), float heights in double arithmetic (1 less their rounding bound), floats
// throughout (a float below 1).
enum class Arithmetic { Doubles, FloatHeights, Floats };

struct ScanCase {
  std::string name;
  double tolerance;  // one for all, or the finest of a ramp across the grid
  bool perNode;
  Arithmetic arithmetic;
};

class VOQTinLatticeScan : public ::testing::TestWithParam<ScanCase> {};

// Against the node-by-node reference: the same nodes, the worst error within the rounding
// bound of the scans (1 - Limit()), the worst node among the worst, and every node above
// tolerance counted (none counted below Limit() less that bound); a scan split into two
// bands, merged in order, finds the same as one.
TEST_P(VOQTinLatticeScan, AgreesWithANodeByNodeReference) {
  const ScanCase& c = GetParam();
  const Grid g(
      61, 47,
      [](std::int64_t i, std::int64_t j) {
        return 20.0 * std::sin(0.17 * i) * std::cos(0.11 * j) + 0.3 * std::sin(2.1 * i + 1.3 * j);
      },
      [&](std::int64_t i, std::int64_t) { return c.perNode ? c.tolerance * (1.0 + 0.05 * i) : c.tolerance; });
  const double limit = g.lattice.Limit(), bound = 1.0 - limit;
  ASSERT_LE(bound, 1e-4);
  const bool isFloat = static_cast<double>(static_cast<float>(limit)) == limit;
  switch (c.arithmetic) {
    case Arithmetic::Doubles:
      ASSERT_LT(limit, 1.0);
      ASSERT_GT(limit, 1.0 - 1e-6);
      break;
    case Arithmetic::FloatHeights:
      ASSERT_LT(limit, 1.0 - 1e-6);
      ASSERT_FALSE(isFloat);
      break;
    case Arithmetic::Floats:
      ASSERT_LT(limit, 1.0);
      ASSERT_TRUE(isFloat);
      break;
  }
  double scale = 0.0;
  for (double v : g.h) scale = std::max(scale, std::abs(v) / *std::min_element(g.tol.begin(), g.tol.end()));
  Lcg rng{7};
  for (int n = 0; n < 400; ++n) {
    const VOQTinLattice::Triangle t = RandomTriangle(g, rng);
    const VOQTinLattice::Prepared p = VOQTinLattice::Prepare(t);
    const Reference ref(g, t);
    VOQTinLattice::Worst w;
    g.lattice.ScanRows(p, p.j0, p.j1, w);
    SCOPED_TRACE("triangle " + std::to_string(n));
    // The reference rounds differently, by a few units of the last place of the
    // heights over the tolerance.
    const double slack = bound + 1e-12 * (1.0 + scale);
    EXPECT_EQ(w.scanned, static_cast<std::size_t>(ref.inside));
    EXPECT_NEAR(w.err, ref.worst, slack);
    if (ref.worst > slack) {
      ASSERT_GE(w.node, 0);
      EXPECT_GE(ref.error[static_cast<std::size_t>(w.node)], ref.worst - 2 * slack);
    }
    EXPECT_GE(w.above, ref.CountAbove(1.0 + slack - bound));
    EXPECT_LE(w.above, ref.CountAbove(limit - slack));

    // The scans of every width find the same.
    VOQTinLattice::AllowWideScans(false);
    VOQTinLattice::Worst narrow;
    g.lattice.ScanRows(p, p.j0, p.j1, narrow);
    VOQTinLattice::AllowWideScans(true);
    EXPECT_EQ(narrow.node, w.node);
    EXPECT_EQ(narrow.err, w.err);
    EXPECT_EQ(narrow.above, w.above);
    EXPECT_EQ(narrow.scanned, w.scanned);
    if (w.err > limit) {
      EXPECT_EQ(narrow.second, w.second);  // what Tied decides on
    }

    // Settled in doubles (the whole triangle again when another node is within rounding of
    // the worst): the worst error of the reference, within its own rounding, and a count
    // of nodes above tolerance that is 0 exactly when none is above it.
    VOQTinLattice::Worst settled = w;
    if (g.lattice.Tied(settled)) {
      settled = {};
      g.lattice.ExactRows(p, p.j0, p.j1, settled);
    } else g.lattice.Decide(p, settled);
    const double fine = 1e-12 * (1.0 + scale);
    if (w.err > limit) {
      EXPECT_NEAR(settled.err, ref.worst, fine);
      EXPECT_NEAR(ref.error[static_cast<std::size_t>(settled.node)], ref.worst, fine);
      if (ref.worst > 1.0 + fine) {
        EXPECT_GT(settled.above, 0);
      }
      if (ref.worst < 1.0 - fine) {
        EXPECT_EQ(settled.above, 0);
      }
    }

    const std::int64_t split = p.j0 + (p.j1 - p.j0) / 2;
    VOQTinLattice::Worst low, high;
    g.lattice.ScanRows(p, p.j0, split, low);
    g.lattice.ScanRows(p, split + 1, p.j1, high);
    EXPECT_EQ(low.scanned + high.scanned, w.scanned);
    EXPECT_EQ(low.above + high.above, w.above);
    const VOQTinLattice::Worst& first = high.err > low.err ? high : low;
    EXPECT_EQ(first.node, w.node);
    EXPECT_EQ(first.err, w.err);
  }
}

INSTANTIATE_TEST_SUITE_P(Tolerances, VOQTinLatticeScan,
                         ::testing::Values(ScanCase{"Floats", 1.0, false, Arithmetic::Floats},
                                           ScanCase{"FloatsPerNode", 1.0, true, Arithmetic::Floats},
                                           ScanCase{"FloatHeights", 0.05, false, Arithmetic::FloatHeights},
                                           ScanCase{"FloatHeightsPerNode", 0.05, true, Arithmetic::FloatHeights},
                                           ScanCase{"Doubles", 1e-4, false, Arithmetic::Doubles},
                                           ScanCase{"DoublesPerNode", 1e-4, true, Arithmetic::Doubles}),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return info.param.name; });

// A terrain of the table below: heights by node, one tolerance.
struct ExactCase {
  std::string name;
  double tolerance;
  double (*height)(std::int64_t i, std::int64_t j);
};

// Relief of +-20 m; with small bumps a tolerance above the plane of their neighbours (times
// 1 + a few units of the scans' bound, either side), at every node (3a + 1, 3b + 1).
double BumpsNearTolerance(std::int64_t i, std::int64_t j, double tolerance, double base) {
  constexpr double kNear[] = {-3e-5, -1e-6, 0.0, 1e-6, 3e-5, 2e-4, -2e-4, 0.0};
  const double ramp = base + 0.375 * static_cast<double>(i) - 0.25 * static_cast<double>(j);
  if (i >= 30 || j >= 30) return ramp + 20.0 * std::sin(0.7 * static_cast<double>(i * j));
  if (i % 3 != 1 || j % 3 != 1) return ramp;
  return ramp + tolerance * (1.0 + kNear[(i / 3 + 3 * (j / 3)) % 8]);
}

class VOQTinLatticeExact : public ::testing::TestWithParam<ExactCase> {};

// Every scan, settled as the store settles it (Tied: ExactRows, else Decide), agrees with
// ExactRows: the same worst node and error, bit for bit, when the scan's worst is above
// Limit() (else no node is above tolerance), the second largest and the worst error within
// the bound of the scans, and a count of nodes above tolerance that
// misses none and is 0 exactly when none is above it. Triangles: slivers, large and small,
// the bumps' neighbourhoods (errors within the bound of 1, and equal ones), at random.
TEST_P(VOQTinLatticeExact, SettledScansAgreeWithTheScanInDoubles) {
  const ExactCase& c = GetParam();
  const Grid g(40, 40, c.height, [&](std::int64_t, std::int64_t) { return c.tolerance; });
  const double limit = g.lattice.Limit(), bound = 1.0 - limit;
  std::vector<VOQTinLattice::Triangle> triangles;
  const auto add = [&](std::int64_t i0, std::int64_t j0, std::int64_t i1, std::int64_t j1, std::int64_t i2,
                       std::int64_t j2) {
    VOQTinLattice::Triangle t{{i0, i1, i2}, {j0, j1, j2}, {}};
    for (int k = 0; k < 3; ++k) t.h[k] = g.h[static_cast<std::size_t>(t.j[k] * g.width + t.i[k])];
    triangles.push_back(t);
  };
  add(0, 0, 39, 0, 0, 39);  // half the grid
  add(0, 0, 39, 1, 38, 2);  // slivers
  add(0, 0, 39, 38, 38, 39);
  add(3, 0, 27, 0, 3, 27);  // around bumps only
  add(0, 3, 27, 3, 27, 27);
  add(6, 6, 9, 6, 6, 9);  // small: one bump, or a few
  add(3, 3, 9, 3, 9, 9);
  add(0, 0, 2, 0, 0, 2);  // no bump: all errors 0 but rounding
  Lcg rng{11};
  for (int n = 0; n < 300; ++n) triangles.push_back(RandomTriangle(g, rng));
  for (std::size_t n = 0; n < triangles.size(); ++n) {
    SCOPED_TRACE("triangle " + std::to_string(n));
    const VOQTinLattice::Prepared p = VOQTinLattice::Prepare(triangles[n]);
    VOQTinLattice::Worst exact, w;
    g.lattice.ExactRows(p, p.j0, p.j1, exact);
    g.lattice.ScanRows(p, p.j0, p.j1, w);
    EXPECT_EQ(w.scanned, exact.scanned);
    EXPECT_LE(std::abs(w.err - exact.err), bound);
    if (w.err > limit) {
      EXPECT_LE(std::abs(w.second - exact.second), bound);
    }
    EXPECT_GE(w.above, exact.above);
    VOQTinLattice::Worst settled = w;
    if (g.lattice.Tied(settled)) {
      settled = {};
      g.lattice.ExactRows(p, p.j0, p.j1, settled);
    } else g.lattice.Decide(p, settled);
    if (w.err > limit) {
      EXPECT_EQ(settled.node, exact.node);
      EXPECT_EQ(settled.err, exact.err);
    } else {
      EXPECT_LE(exact.err, 1.0);
    }
    EXPECT_EQ(settled.above > 0, exact.above > 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terrains, VOQTinLatticeExact,
    ::testing::Values(
        ExactCase{"FloatHeights", 0.1,
                  [](std::int64_t i, std::int64_t j) { return BumpsNearTolerance(i, j, 0.1, 0.0); }},
        ExactCase{"FloatHeightsFine", 0.05,
                  [](std::int64_t i, std::int64_t j) { return BumpsNearTolerance(i, j, 0.05, 0.0); }},
        ExactCase{"HighGround", 0.1,
                  [](std::int64_t i, std::int64_t j) { return BumpsNearTolerance(i, j, 0.1, 4321.0); }},
        ExactCase{"Floats", 0.5, [](std::int64_t i, std::int64_t j) { return BumpsNearTolerance(i, j, 0.5, 0.0); }},
        ExactCase{"Doubles", 1e-4, [](std::int64_t i, std::int64_t j) { return BumpsNearTolerance(i, j, 1e-4, 0.0); }},
        // Whole heights and tolerance: many nodes at exactly the tolerance, and equal errors.
        ExactCase{
            "WholeTies", 1.0,
            [](std::int64_t i, std::int64_t j) { return std::round(BumpsNearTolerance(i, j, 1.0, 0.0) * 8.0) / 8.0; }}),
    [](const ::testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

// Equal errors everywhere: the worst node is the first in scan order (rows upwards, i
// rising), which is the lowest node number, whatever the lane or row it is met in, with
// scans of either width.
TEST(VOQTinLattice, TiesKeepTheFirstNodeInScanOrder) {
  const Grid g(
      40, 30, [](std::int64_t, std::int64_t) { return 1.0; }, [](std::int64_t, std::int64_t) { return 0.5; });
  Lcg rng{3};
  for (int n = 0; n < 400; ++n) {
    VOQTinLattice::AllowWideScans(n % 2 == 0);
    VOQTinLattice::Triangle t = RandomTriangle(g, rng);
    t.h[0] = t.h[1] = t.h[2] = 0.0;  // every node is 1 above the plane
    const Reference ref(g, t);
    const auto first = std::find_if(ref.error.begin(), ref.error.end(), [](double e) { return e >= 0.0; });
    VOQTinLattice::Worst w;
    const VOQTinLattice::Prepared p = VOQTinLattice::Prepare(t);
    g.lattice.ScanRows(p, p.j0, p.j1, w);
    EXPECT_EQ(w.node, first - ref.error.begin()) << "triangle " << n;
    EXPECT_EQ(w.err, 2.0);
    EXPECT_EQ(w.above, ref.inside);
  }
  VOQTinLattice::AllowWideScans(true);
}

// Vertices and holes are never the worst node nor counted; the float scans' limit is a
// float, so that the queue and the count of nodes above it agree.
TEST(VOQTinLattice, VerticesAreSkippedAndTheLimitIsAFloat) {
  Grid g(
      9, 9, [](std::int64_t i, std::int64_t j) { return i == 4 && j == 4 ? 10.0 : 0.0; },
      [](std::int64_t, std::int64_t) { return 1.0; });
  EXPECT_EQ(static_cast<double>(static_cast<float>(g.lattice.Limit())), g.lattice.Limit());
  EXPECT_LT(g.lattice.Limit(), 1.0);
  const VOQTinLattice::Triangle t{{0, 8, 0}, {0, 8, 8}, {0.0, 0.0, 0.0}};
  const VOQTinLattice::Prepared p = VOQTinLattice::Prepare(t);
  VOQTinLattice::Worst before;
  g.lattice.ScanRows(p, p.j0, p.j1, before);
  EXPECT_EQ(before.node, 4 * 9 + 4);
  EXPECT_EQ(before.above, 1);
  EXPECT_EQ(g.lattice.MarkVertex(4 * 9 + 4), 10.0);
  VOQTinLattice::Worst after;
  g.lattice.ScanRows(p, p.j0, p.j1, after);
  EXPECT_EQ(after.node, -1);
  EXPECT_EQ(after.above, 0);
  EXPECT_EQ(after.scanned, before.scanned);
}
}  // namespace
