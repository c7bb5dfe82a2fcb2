#include "VOQPlanTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {
using Kind = VOQPlanTriangulation::Location::Kind;
using P2 = VOQPlanTriangulation::Point2;
using Tri = VOQPlanTriangulation::Triangle;

// Unit square 0 (0,0), 1 (1,0), 2 (1,1), 3 (0,1), diagonal 0-2.
const std::vector<P2> kSquare = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<Tri> kSquareTris = {{0, 1, 2}, {0, 2, 3}};

// An L of three unit squares (the square at (1,1) is missing): the notch is outside.
//  5 - 6
//  |   |
//  2 - 3 - 4
//  |   |   |
//  0 - 1 - 7
const std::vector<P2> kL = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 0}};
const std::vector<Tri> kLTris = {{0, 1, 3}, {0, 3, 2}, {1, 7, 4}, {1, 4, 3}, {2, 3, 6}, {2, 6, 5}};

TEST(VOQPlanTriangulation, LocatesFacesEdgesVerticesAndTheOutsideExactly) {
  struct Case {
    const char* why;
    P2 p;
    Kind kind;
  } cases[] = {
      {"inside a face", {0.7, 0.2}, Kind::Face},
      {"on the shared diagonal", {0.5, 0.5}, Kind::Edge},
      {"on a boundary edge", {0.5, 0.0}, Kind::Edge},
      {"on a vertex", {1.0, 1.0}, Kind::Vertex},
      {"just outside a boundary edge", {0.5, -1e-300}, Kind::Outside},
      {"far outside", {5, 5}, Kind::Outside},
  };
  VOQPlanTriangulation tri(kSquare, kSquareTris);
  for (const auto& c : cases) {
    const auto at = tri.locate(c.p);
    EXPECT_EQ(at.kind, c.kind) << c.why;
    if (at.kind == Kind::Vertex) {
      EXPECT_EQ(tri.vertex(at.triangle)[at.index], 2) << c.why;
    }
  }
}

TEST(VOQPlanTriangulation, LocatesInANonConvexMeshWhateverTheHint) {
  VOQPlanTriangulation tri(kL, kLTris);
  for (int hint : {-1, 0, 2, 5}) {
    EXPECT_EQ(tri.locate({1.5, 1.5}, hint).kind, Kind::Outside) << "the notch, hint " << hint;
    EXPECT_EQ(tri.locate({1.8, 0.5}, hint).kind, Kind::Face) << "the right arm, hint " << hint;
    EXPECT_EQ(tri.locate({0.5, 1.8}, hint).kind, Kind::Face) << "the upper arm, hint " << hint;
  }
}

TEST(VOQPlanTriangulation, LocationSeesTheBoundaryMovedByAnEdgeSplit) {
  // The notch's lower edge 3-4 split at a vertex 0.1 into the notch: the sliver it adds is in
  // the mesh, what lies above it still outside, from every hint, after a query of the notch
  // before the split.
  VOQPlanTriangulation tri(kL, kLTris);
  ASSERT_EQ(tri.locate({1.5, 1.5}).kind, Kind::Outside);
  const int v = tri.addVertex({1.5, 1.1});
  ASSERT_TRUE(tri.splitEdgeIfValid(3, 0, v));
  for (int hint = -1; hint < tri.triangleCount(); ++hint) {
    const auto sliver = tri.locate({1.5, 1.05}, hint);
    ASSERT_EQ(sliver.kind, Kind::Face) << "hint " << hint;
    EXPECT_NE(tri.slotOf(sliver.triangle, v), -1) << "hint " << hint;
    EXPECT_EQ(tri.locate({1.5, 1.2}, hint).kind, Kind::Outside) << "hint " << hint;
    EXPECT_EQ(tri.locate({1.9, 1.05}, hint).kind, Kind::Outside) << "hint " << hint;
  }
}

TEST(VOQPlanTriangulation, LocationAgreesWithTestingEveryTriangleInAMeshWithSlots) {
  // An 8 x 8 grid of 10 mm cells with a slot up from the bottom and one down from the top, so
  // that walks towards many points run into the boundary; refined with random points (which
  // also makes the location grid rebuild), then queried at random.
  std::vector<P2> plan;
  for (int j = 0; j <= 8; ++j)
    for (int i = 0; i <= 8; ++i) plan.push_back({i * 10.0, j * 10.0});
  std::vector<Tri> tris;
  for (int j = 0; j < 8; ++j)
    for (int i = 0; i < 8; ++i) {
      if ((i == 2 && j < 6) || (i == 5 && j >= 2)) continue;
      const int a = j * 9 + i;
      tris.push_back({a, a + 1, a + 10});
      tris.push_back({a, a + 10, a + 9});
    }
  VOQPlanTriangulation tri(plan, tris);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-5.0, 85.0);
  for (int k = 0; k < 1500; ++k) {
    const P2 p{u(rng), u(rng)};
    const auto at = tri.locate(p);
    if (at.kind != Kind::Face && at.kind != Kind::Edge) continue;
    const int v = tri.addVertex(p);
    tri.insert(v, at);
    tri.restoreDelaunay(v);
  }
  ASSERT_GT(tri.triangleCount(), 4 * static_cast<int>(tris.size()));
  // Random points, then points on the grid's lines (on edges that were kept or split, or inside
  // the triangles flips made across them) and on vertices, where the kind answered matters.
  std::uniform_int_distribution<int> line(0, 8), vertex(0, tri.vertexCount() - 1);
  int inside = 0, onEdge = 0, onVertex = 0;
  for (int k = 0; k < 5000; ++k) {
    const P2 p = k < 3000   ? P2{u(rng), u(rng)}
                 : k < 4500 ? (k % 2 ? P2{u(rng), 10.0 * line(rng)} : P2{10.0 * line(rng), u(rng)})
                            : tri.plan(vertex(rng));
    int holder = -1;
    for (int t = 0; t < tri.triangleCount() && holder < 0; ++t) {
      const auto& T = tri.vertex(t);
      if (tri.orientation(T[0], T[1], p) >= 0 && tri.orientation(T[1], T[2], p) >= 0 &&
          tri.orientation(T[2], T[0], p) >= 0)
        holder = t;
    }
    const auto at = tri.locate(p, k % tri.triangleCount());
    ASSERT_EQ(at.kind == Kind::Outside, holder < 0) << p[0] << ", " << p[1];
    if (holder < 0) continue;
    // The answer depends on the mesh and the point alone: the lowest-numbered triangle holding
    // the point, whatever the hint and the queries before.
    ASSERT_EQ(at.triangle, holder) << p[0] << ", " << p[1];
    ++inside;
    const auto& T = tri.vertex(at.triangle);
    const int o[3] = {tri.orientation(T[1], T[2], p), tri.orientation(T[2], T[0], p), tri.orientation(T[0], T[1], p)};
    ASSERT_TRUE(o[0] >= 0 && o[1] >= 0 && o[2] >= 0) << "the triangle answered holds the point";
    const int zeros = (o[0] == 0) + (o[1] == 0) + (o[2] == 0);
    const Kind kind = zeros == 0 ? Kind::Face : zeros == 1 ? Kind::Edge : Kind::Vertex;
    ASSERT_EQ(at.kind, kind) << p[0] << ", " << p[1];
    if (kind != Kind::Face) {
      EXPECT_EQ(o[at.index] != 0, kind == Kind::Vertex) << "the slot named";
    }
    onEdge += kind == Kind::Edge;
    onVertex += kind == Kind::Vertex;
  }
  EXPECT_GT(inside, 2500);
  EXPECT_GT(onEdge, 300);
  EXPECT_GT(onVertex, 300);
}

TEST(VOQPlanTriangulation, ClockwiseMeshesAreTakenMirrored) {
  const std::vector<Tri> cw = {{0, 2, 1}, {0, 3, 2}};
  VOQPlanTriangulation tri(kSquare, cw);
  EXPECT_EQ(tri.locate({0.7, 0.2}).kind, Kind::Face);
  EXPECT_EQ(tri.locate({0.7, -0.2}).kind, Kind::Outside);
  EXPECT_EQ(tri.plan(3)[1], 1.0) << "coordinates are answered in the caller's frame";
  EXPECT_GT(tri.orientation(0, 2, 1), 0) << "orientation follows the triangles' own turning";
}

TEST(VOQPlanTriangulation, RefusesMeshesItCannotEdit) {
  struct Case {
    const char* why;
    std::vector<P2> plan;
    std::vector<Tri> tris;
  } cases[] = {
      {"a vertex index out of range", kSquare, {{0, 1, 4}}},
      {"a negative vertex index", kSquare, {{0, -1, 2}}},
      {"a triangle repeating a vertex", kSquare, {{0, 1, 1}}},
      {"a triangle flat in plan", {{0, 0}, {1, 1}, {2, 2}}, {{0, 1, 2}}},
      {"triangles turning opposite ways (a fold)", kSquare, {{0, 1, 2}, {0, 3, 2}}},
      {"a third triangle on an edge", {{0, 0}, {1, 0}, {1, 1}, {0, -1}, {0.5, 2}}, {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}},
      {"a non-finite coordinate", {{0, 0}, {1, 0}, {NAN, 1}}, {{0, 1, 2}}},
  };
  for (const auto& c : cases) EXPECT_THROW(VOQPlanTriangulation(c.plan, c.tris), std::invalid_argument) << c.why;
}

TEST(VOQPlanTriangulation, ConstrainedEdgesMustBeEdgesAndPassToBothHalvesOfASplit) {
  VOQPlanTriangulation tri(kSquare, kSquareTris);
  EXPECT_THROW(tri.constrain(1, 3), std::invalid_argument) << "1-3 is not an edge";
  tri.constrain(2, 0);
  EXPECT_TRUE(tri.isConstrained(0, 2));
  const int v = tri.addVertex({0.5, 0.5});
  tri.insert(v, tri.locate({0.5, 0.5}));
  EXPECT_EQ(tri.triangleCount(), 4);
  EXPECT_EQ(tri.constrainedEdges(), (std::vector<std::array<int, 2>>{{0, 4}, {2, 4}}));
}

TEST(VOQPlanTriangulation, NearestVertexLooksAcrossTheEdgesTheDiscReaches) {
  // A flat triangle on top of a tall one: a point just inside the lower triangle lies 0.7 from
  // the upper triangle's apex and 5 or more from its own vertices.
  const std::vector<P2> plan = {{0, 0}, {10, 0}, {5, 0.5}, {5, -10}};
  VOQPlanTriangulation tri(plan, {{0, 1, 2}, {0, 3, 1}});
  const P2 p{5, -0.2};
  const auto at = tri.locate(p);
  ASSERT_EQ(at.kind, Kind::Face);
  EXPECT_EQ(tri.nearestVertex(p, at.triangle, 1.0), 2) << "across the shared edge";
  EXPECT_EQ(tri.nearestVertex(p, at.triangle, 0.5), -1) << "nothing within 0.5";
  EXPECT_EQ(tri.nearestVertex(p, at.triangle, 6.0), 2) << "the nearest of several";
  EXPECT_EQ(tri.nearestVertex({0, 0}, at.triangle, 0.0), 0) << "radius 0: the vertex at the point";
}

TEST(VOQPlanTriangulation, RestoringDelaunayFlipsOnlyFreeConvexEdges) {
  // A flat quadrilateral whose diagonal 0-2 is not Delaunay: a point next to it makes the
  // flips reach it; constrained, it stays.
  const std::vector<P2> kite = {{0, 0}, {4, -1}, {8, 0}, {4, 1}};
  const std::vector<Tri> tris = {{0, 1, 2}, {0, 2, 3}};
  for (bool constrained : {false, true}) {
    VOQPlanTriangulation tri(kite, tris);
    if (constrained) tri.constrain(0, 2);
    const int v = tri.addVertex({4, -0.5});
    tri.insert(v, tri.locate({4, -0.5}));
    tri.restoreDelaunay(v);
    EXPECT_EQ(tri.findEdge(0, 2)[0] >= 0, constrained) << (constrained ? "constrained" : "free");
    EXPECT_EQ(tri.findEdge(v, 3)[0] >= 0, !constrained) << (constrained ? "constrained" : "free");
  }
}

}  // namespace
