#include "VOQTinTriangulation.h"

#include "VOQGreedyTinBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {
using I = std::int64_t;
struct P {
  I x, y;
};

// The in-circle determinant of the four points themselves, rows (x, y, x^2 + y^2, 1), by
// cofactors along the last column, in 128 bits (exact below 2^24: terms below 2^97): a form
// independent of the kernel's, which works on differences to d. Positive when d lies strictly
// inside the circle through the counter-clockwise triangle (a, b, c).
int InCircleReference(P a, P b, P c, P d) {
  using W = __int128;
  const auto det3 = [](const P& p, const P& q, const P& r) {
    const W lp = W{p.x} * p.x + W{p.y} * p.y, lq = W{q.x} * q.x + W{q.y} * q.y, lr = W{r.x} * r.x + W{r.y} * r.y;
    return W{p.x} * (W{q.y} * lr - lq * W{r.y}) - W{p.y} * (W{q.x} * lr - lq * W{r.x}) +
           lp * (W{q.x} * r.y - W{q.y} * r.x);
  };
  const W det = -det3(b, c, d) + det3(a, c, d) - det3(a, b, d) + det3(a, b, c);
  return (det > 0) - (det < 0);
}

bool Wide(P a, P b, P c, P d) {
  return VOQTinTriangulation::InCircleWhole<__int128>(a.x - d.x, a.y - d.y, b.x - d.x, b.y - d.y, c.x - d.x,
                                                      c.y - d.y);
}
bool Narrow(P a, P b, P c, P d) {
  return VOQTinTriangulation::InCircleWhole<std::int64_t>(a.x - d.x, a.y - d.y, b.x - d.x, b.y - d.y, c.x - d.x,
                                                          c.y - d.y);
}

TEST(VOQTinTriangulation, InCircleInIntegersIsExactOnDegenerateInputAtTheLimits) {
  constexpr I M = (I{1} << 24) - 1;  // the largest whole coordinate of the wide form
  constexpr I S = (I{1} << 14) - 1;  // the largest of the narrow form, coordinates >= 0
  struct Case {
    const char* why;
    P a, b, c, d;
    bool inside;
    bool narrow;  // within the narrow form's range
  };
  const Case cases[] = {
      {"unit square, cocircular", {0, 0}, {1, 0}, {1, 1}, {0, 1}, false, true},
      {"centre of a square", {0, 0}, {2, 0}, {2, 2}, {1, 1}, true, true},
      {"beyond a corner", {0, 0}, {2, 0}, {2, 2}, {3, 3}, false, true},
      {"collinear triangle, d on its left", {0, 0}, {1, 1}, {2, 2}, {0, 1}, true, true},
      {"collinear triangle, d on its right", {0, 0}, {1, 1}, {2, 2}, {1, 0}, false, true},
      {"four collinear points", {0, 0}, {1, 1}, {2, 2}, {3, 3}, false, true},
      {"narrow range, cocircular", {0, 0}, {S, 0}, {S, S}, {0, S}, false, true},
      {"narrow range, one step inside", {0, 0}, {S, 0}, {S, S}, {1, S}, true, true},
      {"narrow range, one step outside", {0, 0}, {S - 1, 0}, {S - 1, S}, {S, S}, false, true},
      {"narrow range, sliver triangle", {0, 0}, {S, 1}, {S - 1, 1}, {S / 2, S}, false, true},
      {"whole range, cocircular", {-M, -M}, {M, -M}, {M, M}, {-M, M}, false, false},
      {"whole range, one step inside", {-M, -M}, {M, -M}, {M, M}, {-M + 1, M}, true, false},
      {"whole range, one step outside", {-M, -M}, {M - 2, -M}, {M - 2, M}, {M, M}, false, false},
      {"whole range, cocircular off the centre", {-M, -M}, {M - 2, -M}, {M - 2, M}, {-M, M}, false, false},
      {"whole range, sliver triangle", {-M, -M}, {M, -M + 1}, {M - 1, -M + 1}, {0, M}, false, false},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(InCircleReference(k.a, k.b, k.c, k.d) > 0, k.inside) << k.why << " (reference)";
    EXPECT_EQ(Wide(k.a, k.b, k.c, k.d), k.inside) << k.why;
    if (k.narrow) {
      EXPECT_EQ(Narrow(k.a, k.b, k.c, k.d), k.inside) << k.why << " (narrow)";
    }
  }
  // Near-cocircular quadruples around the extremes: points on the whole range's square and on
  // the narrow range's, moved by a step or two.
  std::uint64_t s = 7;
  const auto step = [&] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<I>(s >> 62) - 2;  // in [-2, 1]
  };
  for (int n = 0; n < 500; ++n) {
    const P a{-M + 2 + step(), -M + 2 + step()}, b{M - 2 + step(), -M + 2 + step()};
    const P c{M - 2 + step(), M - 2 + step()}, d{-M + 2 + step(), M - 2 + step()};
    EXPECT_EQ(Wide(a, b, c, d), InCircleReference(a, b, c, d) > 0) << n;
    const P na{2 + step(), 2 + step()}, nb{S - 2 + step(), 2 + step()}, nc{S - 2 + step(), S - 2 + step()},
        nd{2 + step(), S - 2 + step()};
    EXPECT_EQ(Narrow(na, nb, nc, nd), InCircleReference(na, nb, nc, nd) > 0) << n;
  }
}

// The kernel on lattices with square steps, whose flips decide in integers (narrow below
// 2^14 nodes a side, wide beyond): every interior edge of the result is locally Delaunay,
// which a wrong in-circle test or a wrong node position would break.
TEST(VOQTinTriangulation, LatticeTinsAreDelaunayOnBothIntegerForms) {
  struct Case {
    const char* why;
    int width, height;
  };
  const Case cases[] = {{"narrow: 61 x 47 nodes", 61, 47}, {"wide: 16500 x 3 nodes", 16500, 3}};
  for (const Case& k : cases) {
    std::vector<double> x, y, h;
    for (int j = 0; j < k.height; ++j)
      for (int i = 0; i < k.width; ++i) {
        x.push_back(i);
        y.push_back(j);
        h.push_back(std::sin(0.37 * i) * std::cos(0.23 * j * k.width / k.height) * 5.0 + 0.01 * ((i * 7 + j * 3) % 5));
      }
    const double tol[] = {0.05};
    const VOQGreedyTinBuilder::Result r = VOQGreedyTinBuilder().Run({x, y, h, tol, {}});
    ASSERT_GT(r.triangles.size(), 100u) << k.why;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> apex;  // edge a -> b: the third vertex
    for (const auto& t : r.triangles)
      for (int e = 0; e < 3; ++e) apex[{t[e], t[(e + 1) % 3]}] = t[(e + 2) % 3];
    const auto at = [&](std::uint32_t v) { return P{static_cast<I>(r.vertices[v].x), static_cast<I>(r.vertices[v].y)}; };
    std::size_t interior = 0;
    for (const auto& [edge, c] : apex) {
      const auto twin = apex.find({edge.second, edge.first});
      if (twin == apex.end()) continue;
      ++interior;
      ASSERT_LE(InCircleReference(at(edge.first), at(edge.second), at(c), at(twin->second)), 0)
          << k.why << ": edge " << edge.first << "-" << edge.second << " is not Delaunay";
    }
    EXPECT_GT(interior, 100u) << k.why;
  }
}
}  // namespace
