// The outline in plan of a set of triangles: outer rings counter-clockwise, holes clockwise
// and given to their polygon, parts that touch at a corner kept apart, triangles without
// area left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "VOQHostTriangleOutline.h"

namespace {

using Outline = VOQHostTriangleOutline;
using Vertices = std::vector<std::array<double, 3>>;
using Triangles = std::vector<std::array<int, 3>>;

// A grid of (n + 1) x (n + 1) vertices of unit spacing, vertex i + j (n + 1) at (i, j), and
// the two triangles of each cell whose (i, j) `keep` accepts.
template <class Keep>
std::pair<Vertices, Triangles> Grid(int n, Keep keep) {
  Vertices v;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) v.push_back({double(i), double(j), double(i * j)});
  Triangles t;
  const auto at = [n](int i, int j) { return i + j * (n + 1); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      if (keep(i, j)) {
        t.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
        t.push_back({at(i, j), at(i, j + 1), at(i + 1, j + 1)});  // clockwise: turned
      }
  return {v, t};
}

double SignedArea(const Vertices& v, const std::vector<int>& ring) {
  double twice = 0;
  for (std::size_t k = 0; k < ring.size(); ++k) {
    const auto& p = v[ring[k]];
    const auto& q = v[ring[(k + 1) % ring.size()]];
    twice += p[0] * q[1] - p[1] * q[0];
  }
  return twice / 2;
}

TEST(HostTriangleOutline, RegionsGiveTheirRingsAndHoles) {
  struct Case {
    const char* why;
    int n;
    bool (*keep)(int, int);
    std::vector<std::pair<double, std::vector<double>>> polygons;  // outer area, hole areas
  };
  const std::vector<Case> cases = {
      {"one square", 2, [](int, int) { return true; }, {{4.0, {}}}},
      {"a ring around a missing cell", 3, [](int i, int j) { return !(i == 1 && j == 1); }, {{9.0, {-1.0}}}},
      {"two cells meeting at a corner stay two", 2, [](int i, int j) { return i == j; }, {{1.0, {}}, {1.0, {}}}},
      {"two apart", 3, [](int i, int j) { return j == 0 && i != 1; }, {{1.0, {}}, {1.0, {}}}},
      {"a hole touching its polygon at a corner", 3,
       [](int i, int j) { return !((i == 1 && j == 1) || (i == 0 && j == 0)); }, {{8.0, {-1.0}}}},
  };
  for (const Case& c : cases) {
    const auto [v, t] = Grid(c.n, c.keep);
    const std::vector<Outline::Polygon> polygons = Outline::Outline(v, t);
    ASSERT_EQ(polygons.size(), c.polygons.size()) << c.why;
    double covered = 0;
    for (std::size_t k = 0; k < polygons.size(); ++k) {
      EXPECT_DOUBLE_EQ(SignedArea(v, polygons[k].outer), c.polygons[k].first) << c.why;
      ASSERT_EQ(polygons[k].holes.size(), c.polygons[k].second.size()) << c.why;
      covered += SignedArea(v, polygons[k].outer);
      for (std::size_t h = 0; h < polygons[k].holes.size(); ++h) {
        EXPECT_DOUBLE_EQ(SignedArea(v, polygons[k].holes[h]), c.polygons[k].second[h]) << c.why;
        covered += SignedArea(v, polygons[k].holes[h]);
      }
      // Each ring passes a vertex once.
      std::vector<int> seen = polygons[k].outer;
      std::sort(seen.begin(), seen.end());
      EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << c.why;
    }
    EXPECT_DOUBLE_EQ(covered, Outline::Area(v, t)) << c.why << ": the rings cover what the triangles do";
  }
}

TEST(HostTriangleOutline, TrianglesWithoutAreaAreLeftOut) {
  const Vertices v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
  const auto polygons = Outline::Outline(v, {{0, 1, 2}, {0, 1, 3}});
  ASSERT_EQ(polygons.size(), 1u);
  EXPECT_EQ(polygons[0].outer, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(Outline::Outline(v, {}).empty());
}

}  // namespace
