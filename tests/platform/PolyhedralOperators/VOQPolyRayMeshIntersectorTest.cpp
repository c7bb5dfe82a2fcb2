// The first triangle a ray meets: ties on shared edges, misses, the tolerance, and a mesh
// that changes between rays.
#include "VOQPolyRayMeshIntersector.h"

#include <gtest/gtest.h>

#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

// Two triangles sharing the diagonal (0, 0)-(2, 2) of the square [0, 2]^2 at z = 1.
MeshPtr Square() { return MakeMesh({{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}, {{1, 2, 3}, {1, 3, 4}}); }

}  // namespace

TEST(VOQPolyRayMeshIntersectorTest, AnswersTheNearestHitWithItsWeights) {
  MeshPtr m = Square();
  VOQPolyRayMeshIntersector ray(0.001);
  struct Case {
    const char* why;
    VOQMathPoint origin;
    VOQMathVector direction;
    HRESULT hr;
    int triangle;
    double t;
  };
  const Case cases[] = {
      {"inside triangle 2, upward", {0.5, 1.5, -4}, {0, 0, 1}, S_OK, 2, 5.0},
      {"through the shared diagonal: the lower number", {1, 1, 0}, {0, 0, 2}, S_OK, 1, 1.0},
      {"a null direction is upward", {1.5, 0.5, 0}, {0, 0, 0}, S_OK, 1, 1.0},
      {"pointing away: t would be negative", {1.5, 0.5, 0}, {0, 0, -1}, S_FALSE, 0, 0.0},
      {"beside the square", {3, 3, 0}, {0, 0, 1}, S_FALSE, 0, 0.0},
      {"within the tolerance outside an edge", {2.0005, 1, 0}, {0, 0, 1}, S_OK, 1, 1.0},
      {"beyond the tolerance", {2.01, 1, 0}, {0, 0, 1}, S_FALSE, 0, 0.0},
      {"in the plane of the square", {-1, 1, 1}, {1, 0, 0}, S_FALSE, 0, 0.0},
  };
  for (const Case& c : cases) {
    VOQPolyRayMeshIntersector::Result r;
    r.triangle = -7;
    EXPECT_EQ(ray.Run(c.origin, c.direction, m.get(), nullptr, r), c.hr) << c.why;
    if (c.hr != S_OK) {
      EXPECT_EQ(r.triangle, -7) << c.why << ": a miss leaves the result";
      continue;
    }
    EXPECT_EQ(r.triangle, c.triangle) << c.why;
    EXPECT_NEAR(r.t, c.t, 1e-12) << c.why;
    VOQMathPoint p[3];
    m->GetTrianglePositions(r.triangle, p);
    const double x = r.weights[0] * p[0].GetX() + r.weights[1] * p[1].GetX() + r.weights[2] * p[2].GetX();
    const double y = r.weights[0] * p[0].GetY() + r.weights[1] * p[1].GetY() + r.weights[2] * p[2].GetY();
    EXPECT_NEAR(x, c.origin.GetX(), 1e-12) << c.why;
    EXPECT_NEAR(y, c.origin.GetY(), 1e-12) << c.why;
    EXPECT_NEAR(r.weights[0] + r.weights[1] + r.weights[2], 1.0, 1e-12) << c.why;
  }
  EXPECT_EQ(ray.GetNbBuilds(), 1) << "one mesh, one tree";
  VOQPolyRayMeshIntersector::Result r;
  EXPECT_EQ(ray.Run({0, 0, 0}, {0, 0, 1}, nullptr, nullptr, r), E_INVALIDARG);
}

TEST(VOQPolyRayMeshIntersectorTest, RebuildsForAnotherMeshOrAChangedOneAndSkipsInactiveTriangles) {
  MeshPtr m = Square();
  VOQPolyRayMeshIntersector ray(0.001);
  VOQPolyRayMeshIntersector::Result r;
  ASSERT_EQ(ray.Run({1.5, 0.5, 0}, {0, 0, 1}, m.get(), nullptr, r), S_OK);
  EXPECT_EQ(r.triangle, 1);
  // Triangle 1 switched off: the ray now misses.
  m->SetTriangleActive(1, false);
  EXPECT_EQ(ray.Run({1.5, 0.5, 0}, {0, 0, 1}, m.get(), nullptr, r), S_FALSE);
  EXPECT_EQ(ray.GetNbBuilds(), 2);
  // Corner (2, 0) moved up to z 3 by an edit: a quarter of the way along the edge to (2, 2),
  // still at z 1, the hit follows to z 2.5.
  m->SetTriangleActive(1, true);
  m->Vertices().At(2).position.SetZ(3.0);
  ASSERT_EQ(ray.Run({2, 0.5, 0}, {0, 0, 1}, m.get(), nullptr, r), S_OK);
  EXPECT_NEAR(r.t, 2.5, 1e-12);
  // Another mesh, and a walk over its triangles by an iterator.
  MeshPtr other = MakeMesh({{0, 0, 7}, {4, 0, 7}, {0, 4, 7}}, {{1, 2, 3}});
  VOQIPolyMeshTriangleIterator* it = nullptr;
  other->GetTriangleIterator(it);
  ASSERT_EQ(ray.Run({1, 1, 0}, {0, 0, 1}, other.get(), it, r), S_OK);
  it->Release();
  EXPECT_NEAR(r.t, 7.0, 1e-12);
  EXPECT_EQ(ray.GetNbBuilds(), 4);
  // The same mesh again, unchanged: no new tree.
  ASSERT_EQ(ray.Run({1, 1, 0}, {0, 0, 1}, other.get(), nullptr, r), S_OK);
  EXPECT_EQ(ray.GetNbBuilds(), 4);
}
