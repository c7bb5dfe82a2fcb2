#include <gtest/gtest.h>

#include "VOQCloudGeometryFixture.h"

namespace {

using VOQCldPolygonSetTriangleTest = VOQCloudGeometryFixture;

TEST_F(VOQCldPolygonSetTriangleTest, RewritesATriangleInPlaceAndFollowsTheVertexUses) {
  VOQCldPolygon* square = Square();
  const int v5 = square->AddVertex({2, 0, 0});
  square->SetTriangleActive(2, false);
  ASSERT_EQ(square->SetTriangle(1, 2, v5, 3), S_OK);
  int c[3];
  square->GetTriangle(1, c);
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2]}), (std::vector<int>{2, v5, 3}));
  EXPECT_FALSE(square->IsComplete()) << "the content changed";
  EXPECT_TRUE(square->IsTriangleActive(1));
  EXPECT_FALSE(square->IsTriangleActive(2)) << "the flag stays with the number";
  // Vertex 1 is still used by triangle 2; after rewriting that one too, it can go.
  EXPECT_EQ(square->RemoveVertex(1), E_FAIL);
  ASSERT_EQ(square->SetTriangle(2, 3, 4, 2), S_OK);
  EXPECT_FALSE(square->IsVertexUsed(1));
  EXPECT_EQ(square->RemoveVertex(1), S_OK);
  EXPECT_EQ(square->GetNbTriangles(1), 2);
}

TEST_F(VOQCldPolygonSetTriangleTest, RefusesWhatAddTriangleWouldRefuse) {
  VOQCldPolygon* square = Square();
  const int removed = square->AddVertex({5, 5, 0});
  square->RemoveVertex(removed);
  struct Case {
    const char* why;
    int t, a, b, c;
  } cases[] = {
      {"no such triangle", 3, 1, 2, 3}, {"triangle 0", 0, 1, 2, 3},   {"a repeated vertex", 1, 1, 2, 2},
      {"no such vertex", 1, 1, 2, 9},   {"a removed vertex", 1, 1, 2, removed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(square->SetTriangle(c.t, c.a, c.b, c.c), E_INVALIDARG) << c.why;
    int v[3];
    square->GetTriangle(1, v);
    EXPECT_EQ((std::vector<int>{v[0], v[1], v[2]}), (std::vector<int>{1, 2, 3})) << c.why;
    EXPECT_TRUE(square->IsVertexUsed(2)) << c.why;
  }
}

}  // namespace
