#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "VOQCldLattice.h"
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

// Triangles added in bulk are counted for the vertex uses only when a use is asked for: the
// answers after a bulk (stored triangles, a lattice's triangles turned into stored ones, a
// compaction) and after single edits that follow one are those of a count of the triangles.
TEST_F(VOQCldPolygonSetTriangleTest, VertexUsesFollowTrianglesAddedInBulk) {
  struct Case {
    const char* why;
    bool lattice;  // the triangles of a 3 x 3 lattice, then stored by a deactivation
    bool compact;  // vertex 10 (unused) removed and the mesh compacted
  } cases[] = {{"triangles added in bulk", false, false},
               {"a lattice's triangles stored", true, false},
               {"a bulk compacted", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQCldPolygon* mesh = factory_->CreateCldPolygon(body_);
    // 3 x 3 grid points, vertex 10 apart; the four squares as 8 triangles on it.
    if (c.lattice) {
      const double geo[6] = {0, 1, 0, 0, 0, 1};
      auto lattice = std::make_shared<VOQCldLattice>(geo, 1, 3, 3);
      lattice->SetSamples(std::vector<double>(9, 0.0), {});
      ASSERT_TRUE(lattice->SetTriangles(false));
      lattice->Finish();
      ASSERT_EQ(mesh->SetLattice(lattice), S_OK);
      ASSERT_EQ(mesh->SetTriangleActive(8, true), S_OK);
      ASSERT_EQ(mesh->Lattice(), nullptr);
      mesh->AddVertex({9, 9, 0});
    } else {
      for (int v = 0; v < 9; ++v) mesh->AddVertex({double(v % 3), double(v / 3), 0});
      mesh->AddVertex({9, 9, 0});
      const std::vector<int> corners = {1, 4, 5, 1, 5, 2, 2, 5, 6, 2, 6, 3, 4, 7, 8, 4, 8, 5, 5, 8, 9, 5, 9, 6};
      ASSERT_EQ(mesh->AddTriangles(8, corners.data()), S_OK);
    }
    if (c.compact) {
      ASSERT_EQ(mesh->RemoveVertex(10), S_OK);
      mesh->Compact();
      mesh->AddVertex({9, 9, 0});
    }
    const auto expectUses = [mesh](const char* when) {
      std::vector<int> uses(static_cast<std::size_t>(mesh->GetNbPoints(0)) + 1, 0);
      for (int t = 1; t <= mesh->GetNbTriangles(); ++t) {
        int v[3];
        ASSERT_EQ(mesh->GetTriangle(t, v), S_OK);
        for (int k : v) ++uses[static_cast<std::size_t>(k)];
      }
      for (int v = 1; v <= mesh->GetNbPoints(0); ++v)
        EXPECT_EQ(mesh->IsVertexUsed(v), uses[static_cast<std::size_t>(v)] > 0) << when << ", vertex " << v;
    };
    expectUses("after the bulk");
    EXPECT_EQ(mesh->RemoveVertex(5), E_FAIL) << "the centre is used";
    // Corner 3 is used only by triangle 4 (2, 6, 3), rewritten on vertex 10.
    ASSERT_EQ(mesh->SetTriangle(4, 2, 6, 10), S_OK);
    expectUses("after a rewrite");
    EXPECT_EQ(mesh->RemoveVertex(3), S_OK);
    ASSERT_EQ(mesh->SetTriangle(4, 2, 6, 5), S_OK);
    EXPECT_GT(mesh->AddTriangle(5, 6, 10), 0);
    expectUses("after a rewrite and an addition");
    EXPECT_EQ(mesh->RemoveVertex(10), E_FAIL);
  }
}

}  // namespace
