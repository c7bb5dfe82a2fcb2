/*
 * Tests a check that reports how the triangles of a mesh hang together: shared and open edges,
 * winding, vertices where separate fans meet, and connected components. Most of the work is done
 * by a table, where each row pairs a small mesh with the full set of expected results and one loop
 * compares them all. The remaining tests look at component numbering, at fans around a single
 * vertex and at indices out of range. Components are joined across shared edges only, so triangles
 * that merely meet at a vertex count as separate.
 */
#include "VOQMeshTopologyCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// The unit cube with outward normals; `shift` moves it along x.
VOQTriangleSoup Cube(double shift = 0) {
  VOQTriangleSoup s{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                    {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                     {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}}};
  for (auto& v : s.vertices) v[0] += shift;
  return s;
}

// Two cubes that touch at one corner: vertex 6 of the first is vertex 0 of the second.
VOQTriangleSoup CubesTouchingAtACorner() {
  // The second cube is moved by (1, 1, 1), which puts its vertex 0 onto vertex 6 of the first.
  // That vertex is reused, not duplicated, so the result has 15 vertices and the cubes are joined
  // by index.
  VOQTriangleSoup a = Cube();
  const VOQTriangleSoup b = Cube();
  std::vector<int> map(8);
  for (int v = 0; v < 8; ++v) {
    if (v == 0) {
      map[0] = 6;
      continue;
    }
    // Taken before the vertex is appended, so it is the index the vertex will get: 1 maps to 8 and
    // 7 to 14. Triangle {0, 2, 1} thus becomes {6, 9, 8}.
    map[static_cast<std::size_t>(v)] = static_cast<int>(a.vertices.size());
    const auto& p = b.vertices[static_cast<std::size_t>(v)];
    a.vertices.push_back({p[0] + 1, p[1] + 1, p[2] + 1});
  }
  for (const auto& t : b.triangles) a.triangles.push_back({map[t[0]], map[t[1]], map[t[2]]});
  return a;
}

// Turns over a single triangle, so that its edges run the same way as in its neighbours.
VOQTriangleSoup Flipped(VOQTriangleSoup s, std::size_t triangle) {
  std::swap(s.triangles[triangle][1], s.triangles[triangle][2]);
  return s;
}

struct Case {
  const char* why;
  VOQTriangleSoup mesh;
  std::size_t edges;
  std::size_t boundaryEdges;
  // Compared in order, with the smaller vertex first: edge (0, 1) used by three triangles is {0,
  // 1, 3}, although one of them runs from 1 to 0.
  std::vector<VOQMeshTopologyCheck::Edge> nonManifoldEdges;
  // Counts edges whose two triangles run along them in the same direction. An edge with three
  // triangles is expected under the non-manifold edges instead.
  std::size_t inconsistentEdges;
  std::vector<int> nonManifoldVertices;
  int components;
  bool closed;
  // Does not depend on the vertices: two cubes touching at a corner are expected to be true here
  // although vertex 6 is non-manifold.
  bool closedOrientedManifold;
};

TEST(VOQMeshTopologyCheckTest, TableOfMeshes) {
  // Edge counts follow from the sides: the square has 6 triangle sides, one pair shared, so 5
  // edges of which 4 are open; the cube has 12 * 3 / 2 = 18. A mesh without triangles has no open
  // edge, yet is expected not to be closed.
  const Case cases[] = {
      {"clean square: two triangles on a diagonal",
       {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 2, 3}}}, 5, 4, {}, 0, {}, 1, false, false},
      {"bow-tie: two triangles that share only vertex 0",
       {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {-1, 0, 0}, {-1, -1, 0}}, {{0, 1, 2}, {0, 3, 4}}}, 6, 6, {}, 0, {0}, 2, false,
       false},
      {"three triangles on edge (0, 1)",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}}, 7, 6, {{0, 1, 3}}, 0,
       {}, 1, false, false},
      {"two islands", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {{0, 1, 2}, {3, 4, 5}}}, 6, 6,
       {}, 0, {}, 2, false, false},
      {"closed cube", Cube(), 18, 0, {}, 0, {}, 1, true, true},
      {"cube with one triangle turned over: its three edges disagree", Flipped(Cube(), 4), 18, 0, {}, 3, {}, 1, true,
       false},
      {"two cubes touching at a corner", CubesTouchingAtACorner(), 36, 0, {}, 0, {6}, 2, true, true},
      {"the same triangle twice: every edge is shared by two, all the same way",
       {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {0, 1, 2}}}, 3, 0, {}, 3, {}, 1, true, false},
      {"no triangles", {{{0, 0, 0}}, {}}, 0, 0, {}, 0, {}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const VOQMeshTopologyCheck check(c.mesh);
    EXPECT_EQ(c.edges, check.EdgeCount());
    EXPECT_EQ(c.boundaryEdges, check.BoundaryEdges().size());
    // Stops here on a mismatch, since the loop below indexes the reported edges by the expected
    // count.
    ASSERT_EQ(c.nonManifoldEdges.size(), check.NonManifoldEdges().size());
    for (std::size_t i = 0; i < c.nonManifoldEdges.size(); ++i) {
      EXPECT_EQ(c.nonManifoldEdges[i].v0, check.NonManifoldEdges()[i].v0);
      EXPECT_EQ(c.nonManifoldEdges[i].v1, check.NonManifoldEdges()[i].v1);
      EXPECT_EQ(c.nonManifoldEdges[i].triangleCount, check.NonManifoldEdges()[i].triangleCount);
    }
    EXPECT_EQ(c.inconsistentEdges, check.InconsistentEdges().size());
    EXPECT_EQ(c.nonManifoldVertices, check.NonManifoldVertices());
    EXPECT_EQ(c.components, check.ComponentCount());
    EXPECT_EQ(c.closed, check.IsClosed());
    EXPECT_EQ(c.closedOrientedManifold, check.IsClosedOrientedManifold());
    // Unlike the closed oriented test, this one needs both the edge list and the vertex list to be
    // empty.
    EXPECT_EQ(c.nonManifoldEdges.empty() && c.nonManifoldVertices.empty(), check.IsManifold());
  }
}

TEST(VOQMeshTopologyCheckTest, ComponentsAreNumberedByTheirFirstTriangle) {
  // Triangles 0 and 2 form one square, 1 and 3 another; 4 repeats a vertex.
  const VOQTriangleSoup soup{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {6, 1, 0}, {5, 1, 0}, {9, 9, 9}},
                             {{4, 5, 6}, {0, 1, 2}, {4, 6, 7}, {0, 2, 3}, {0, 0, 1}}};
  // The square on vertices 4 to 7 gets number 0 because triangle 0 belongs to it, not the square
  // with the lower vertices. The degenerate triangle gets -1 and adds no component.
  const VOQMeshTopologyCheck check(soup);
  EXPECT_EQ(2, check.ComponentCount());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::vector<int>{0, 1, 0, 1, -1}), (std::vector<int>{check.ComponentOf(0), check.ComponentOf(1),
                                                                  check.ComponentOf(2), check.ComponentOf(3),
                                                                  check.ComponentOf(4)}));
  EXPECT_EQ(std::vector<int>{4}, check.DegenerateTriangles());
  EXPECT_EQ(1u, check.IsolatedVertexCount());  // vertex 8
  EXPECT_THROW(check.ComponentOf(5), std::out_of_range);
}

TEST(VOQMeshTopologyCheckTest, FanThroughSeveralTrianglesIsOneFan) {
  // A vertex in the middle of four triangles is manifold; cutting one triangle out of a fan
  // of six around it leaves an open fan, still manifold; two fans joined only at it are not.
  VOQTriangleSoup hexagon{{{0, 0, 0}}, {}};
  for (int k = 0; k < 6; ++k) hexagon.vertices.push_back({std::cos(k * 1.0471975511965976), std::sin(k * 1.0471975511965976), 0});
  // Vertex 0 is the centre and 1 to 6 the rim; the modulo closes the ring, so k = 5 gives {0, 6,
  // 1}.
  for (int k = 0; k < 6; ++k) hexagon.triangles.push_back({0, 1 + k, 1 + (k + 1) % 6});
  EXPECT_TRUE(VOQMeshTopologyCheck(hexagon).NonManifoldVertices().empty());

  VOQTriangleSoup open = hexagon;
  // Without {0, 3, 4} the other five triangles still form one chain across the spokes.
  open.triangles.erase(open.triangles.begin() + 2);
  EXPECT_TRUE(VOQMeshTopologyCheck(open).NonManifoldVertices().empty());

  VOQTriangleSoup pinched = hexagon;
  // The higher index goes first, so that the second erase still finds the original triangle 1.
  // Gone are {0, 5, 6} and {0, 2, 3}, which leaves two pairs, joined across spokes 0-1 and 0-4,
  // that meet only at the centre.
  pinched.triangles.erase(pinched.triangles.begin() + 4);
  pinched.triangles.erase(pinched.triangles.begin() + 1);
  const VOQMeshTopologyCheck check(pinched);
  EXPECT_EQ(std::vector<int>{0}, check.NonManifoldVertices());
  EXPECT_EQ(2, check.ComponentCount());
}

TEST(VOQMeshTopologyCheckTest, RejectsAnIndexOutOfRange) {
  // With three vertices the valid indices are 0 to 2, so 3 is the first one too high; the second
  // mesh tries a negative index.
  EXPECT_THROW(VOQMeshTopologyCheck(VOQTriangleSoup{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 3}}}),
               std::invalid_argument);
  EXPECT_THROW(VOQMeshTopologyCheck(VOQTriangleSoup{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}}}),
               std::invalid_argument);
}

}  // namespace
