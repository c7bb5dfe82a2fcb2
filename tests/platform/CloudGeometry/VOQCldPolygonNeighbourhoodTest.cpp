/*
 * Checks how a mesh cell answers questions about its surroundings: which triangles meet at a side,
 * and which normals its triangles and vertices have. The neighbour answers are asked again after a
 * triangle is added and another made inactive, so they must follow the current active triangles.
 * Reads must leave the mesh revision as it was, while moving a point must change it. The error
 * cases separate numbers that name nothing, which are invalid arguments, from valid elements that
 * have no normal, which fail.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "VOQCloudGeometryFixture.h"

namespace {

using VOQCldPolygonNeighbourhoodTest = VOQCloudGeometryFixture;

std::vector<int> Values(const VOQRawCollint& list) { return list.data(); }

TEST_F(VOQCldPolygonNeighbourhoodTest, NeighboursAndEdgeTrianglesFollowTheActiveTriangles) {
  VOQCldPolygon* square = Square();
  int n[3] = {-1, -1, -1};
  ASSERT_EQ(square->GetTriangleNeighbours(1, n), S_OK);
  // Entry k holds the triangle across side k + 1, or 0 where there is none. Triangles 1 and 2
  // share only the diagonal.
  EXPECT_EQ((std::vector<int>{n[0], n[1], n[2]}), (std::vector<int>{0, 0, 2})) << "side 3 runs 3 -> 1, the diagonal";
  VOQRawCollint t;
  EXPECT_EQ(square->GetEdgeTriangles(3, 1, t), S_OK);
  EXPECT_EQ(Values(t), (std::vector<int>{1, 2}));
  // Two existing vertices that share no side are a valid question with an empty answer; equal ends
  // or an unknown vertex are invalid arguments.
  EXPECT_EQ(square->GetEdgeTriangles(2, 4, t), S_OK);
  EXPECT_TRUE(Values(t).empty()) << "2-4 is no side";
  EXPECT_EQ(square->GetEdgeTriangles(1, 1, t), E_INVALIDARG);
  EXPECT_EQ(square->GetEdgeTriangles(1, 9, t), E_INVALIDARG);

  // The index follows the edits: a third triangle on the diagonal makes it non-manifold, an
  // inactive triangle leaves it.
  const int v = square->AddVertex({2, 2, 1});
  const int third = square->AddTriangle(1, v, 3);
  ASSERT_EQ(square->GetTriangleNeighbours(1, n), S_OK);
  // With three triangles on the diagonal no single neighbour exists, so the answer is 0, while
  // GetEdgeTriangles still lists all three.
  EXPECT_EQ(n[2], 0);
  EXPECT_EQ(square->GetEdgeTriangles(1, 3, t), S_OK);
  EXPECT_EQ(Values(t), (std::vector<int>{1, 2, third}));
  square->SetTriangleActive(2, false);
  ASSERT_EQ(square->GetTriangleNeighbours(1, n), S_OK);
  // Without triangle 2 the diagonal has two active triangles again, so the third becomes the
  // neighbour of triangle 1.
  EXPECT_EQ(n[2], third);
  EXPECT_EQ(square->GetTriangleNeighbours(2, n), E_INVALIDARG) << "inactive";
  EXPECT_EQ(square->GetTriangleNeighbours(9, n), E_INVALIDARG);
}

TEST_F(VOQCldPolygonNeighbourhoodTest, ReadingPointsIsNoEditOfTheMesh) {
  VOQCldPolygon* square = Square();
  VOQIPolyMesh* mesh = nullptr;
  square->GetMesh(mesh);
  const std::uint64_t before = mesh->GetRevision();
  VOQMathPoint p;
  square->GetPoint(2, p);
  EXPECT_EQ(square->GetNbPoints(0), 4);
  square->GetBoundingBox();
  EXPECT_EQ(mesh->GetRevision(), before) << "reads left the revision alone";
  square->SetPoint(2, {1, 0, 5});
  // Only a difference is required, not a particular step, so the revision serves to detect change
  // and not to count edits.
  EXPECT_NE(mesh->GetRevision(), before);
  // GetMesh handed out a reference that the caller must release.
  mesh->Release();
}

TEST_F(VOQCldPolygonNeighbourhoodTest, NormalsAreUnitAndTheVertexNormalWeighsTheTrianglesByTheirAngles) {
  // At vertex 1 (the origin): a floor triangle (normal +z) with a right angle there and a
  // wall triangle (normal +x) with an angle of 45 degrees: the normal is (pi/4, 0, pi/2) made
  // unit, that is (1, 0, 2) / sqrt(5).
  VOQCldPolygon* p = factory_->CreateCldPolygon(body_);
  p->AddVertex({0, 0, 0});
  p->AddVertex({1, 0, 0});
  p->AddVertex({0, 1, 0});
  p->AddVertex({0, 1, 1});
  p->AddTriangle(1, 2, 3);
  // The corner order sets the direction: (0,1,0) x (0,1,1) is (1,0,0), hence +x.
  p->AddTriangle(1, 3, 4);
  VOQMathVector n;
  ASSERT_EQ(p->GetTriangleNormal(1, n), S_OK);
  EXPECT_EQ(n, VOQMathVector(0, 0, 1));
  ASSERT_EQ(p->GetTriangleNormal(2, n), S_OK);
  EXPECT_NEAR(n.GetX(), 1.0, 1e-15);
  ASSERT_EQ(p->GetVertexNormal(1, n), S_OK);
  EXPECT_NEAR(n.GetX(), 1.0 / std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(n.GetY(), 0.0, 1e-12);
  EXPECT_NEAR(n.GetZ(), 2.0 / std::sqrt(5.0), 1e-12);
  ASSERT_EQ(p->GetVertexNormal(2, n), S_OK);
  EXPECT_EQ(n, VOQMathVector(0, 0, 1)) << "only the floor uses vertex 2";

  const int lone = p->AddVertex({5, 5, 5});
  EXPECT_EQ(p->GetVertexNormal(lone, n), E_FAIL) << "no triangle uses it";
  // The three corners lie on the x axis, so their cross product is zero and has no direction. The
  // two AddVertex calls may run in either order, which does not matter for points on one line.
  const int flat = p->AddTriangle(2, p->AddVertex({2, 0, 0}), p->AddVertex({3, 0, 0}));
  EXPECT_EQ(p->GetTriangleNormal(flat, n), E_FAIL) << "no area";
  EXPECT_EQ(p->GetTriangleNormal(99, n), E_INVALIDARG);
  // Vertices are numbered from 1, so 0 names none.
  EXPECT_EQ(p->GetVertexNormal(0, n), E_INVALIDARG);
}

}  // namespace
