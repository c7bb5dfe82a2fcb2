// Polyhedral bodies: vertices, triangles, domains and cells, and the polyhedral tools.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "VOQBody.h"
#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQPGMTopBodyTools.h"
#include "VOQPGMTopTools.h"
#include "VOQPolyhedralBodies.h"
#include "VOQTopData.h"

namespace {
// Builds bodies by hand and checks what they accept, refuse and report. A body grows from the
// bottom up: vertices and triangles get numbers counted from 1, shells are made from triangle
// numbers and lumps from closed shells, so each step needs the one before. Refusals show in the
// return value, null for a shell or lump and 0 for a triangle. The factory is made anew before
// each test, so counts of geometries cover only what that test created.
class VOQBodyTest : public ::testing::Test {
 protected:
  void SetUp() override { factory_.Attach(VOQGeoFactoryProtected::CreateFactory()); }
  VOQBody* NewBody(bool polyhedral = true) { return VOQBody::Create(factory_, polyhedral); }
  VOQGeoFactoryProtected_var factory_;
};
}  // namespace

TEST_F(VOQBodyTest, AShellIsClosedOnlyWhenWatertightAndConsistentlyOriented) {
  VOQBody* body = NewBody();
  VOQShell* cube = VOQPolyhedralBodies::AddCubeShell(body, 0, 1);
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->IsClosed());
  VOQShell* open = VOQPolyhedralBodies::AddCubeShell(body, 5, 6, false);
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(open->IsClosed()) << "the top is missing";

  // The same cube with one triangle turned the other way.
  VOQBody* flipped = NewBody();
  VOQPolyhedralBodies::AddCubeVertices(flipped, 0, 1);
  std::vector<int> numbers;
  auto tris = VOQPolyhedralBodies::CubeTriangles();
  // Exchanging the last two corners reverses this triangle's winding. No edge is missing, but its
  // three edges now run the same way as in the neighbouring triangles, so a check for gaps alone
  // would not catch it.
  std::swap(tris[4][1], tris[4][2]);
  for (const auto& t : tris) numbers.push_back(flipped->AddTriangle(t[0], t[1], t[2]));
  EXPECT_FALSE(flipped->AddShell(numbers)->IsClosed());

  // The body has 16 vertices and 22 triangles by now, 12 from the closed cube and 10 from the open
  // one, so 99 is out of range both as a triangle and as a vertex number.
  EXPECT_EQ(body->AddShell({}), nullptr);
  EXPECT_EQ(body->AddShell({1, 1}), nullptr) << "a triangle twice";
  EXPECT_EQ(body->AddShell({99}), nullptr);
  EXPECT_EQ(body->AddTriangle(1, 1, 2), 0);
  EXPECT_EQ(body->AddTriangle(1, 2, 99), 0);
}

TEST_F(VOQBodyTest, ALumpTakesItsClosedShellsOutOfTheDomains) {
  VOQBody* body = NewBody();
  VOQShell* cube = VOQPolyhedralBodies::AddCubeShell(body, 0, 1);
  VOQShell* open = VOQPolyhedralBodies::AddCubeShell(body, 5, 6, false);
  EXPECT_EQ(body->AddLump({open}), nullptr) << "an open shell bounds no volume";
  VOQLump* lump = body->AddLump({cube});
  ASSERT_NE(lump, nullptr);
  EXPECT_EQ(body->AddLump({cube}), nullptr) << "a shell bounds one lump";
  EXPECT_EQ(lump->GetShell(1), cube);
  EXPECT_EQ(lump->GetShell(2), nullptr);

  // The cube's shell was domain 1 until the lump took it. The open shell then moves up to 1 and
  // the lump is appended as 2.
  ASSERT_EQ(body->GetNbDomains(), 2);
  EXPECT_EQ(body->GetDomain(1), open);
  EXPECT_EQ(body->GetDomain(2), lump);
  EXPECT_TRUE(lump->IsAKindOf("VOQLump"));
  EXPECT_TRUE(open->IsAKindOf("VOQDomain"));

  VOQListPtrVOQCell cells;
  ASSERT_EQ(body->GetAllCells(cells, 3), S_OK);
  ASSERT_EQ(cells.Size(), 1);
  EXPECT_EQ(cells[1]->GetDomain(), lump);
  // The list still holds the volume from the call above; a size of 2 and not 3 shows that the call
  // replaces the contents.
  body->GetAllCells(cells, 2);
  EXPECT_EQ(cells.Size(), 2) << "the face of each shell, the lump's included";
  EXPECT_EQ(body->GetDimension(), 3);
  EXPECT_EQ(body->GetAllCells(cells, 4), E_INVALIDARG);
}

TEST_F(VOQBodyTest, CountsItsPolyhedralSubElementsOfTheHighestDimension) {
  VOQBody* cube = NewBody();
  VOQPolyhedralBodies::AddCubeShell(cube, 0, 1);
  VOQBody* wires = NewBody();
  for (int k = 0; k < 4; ++k) wires->AddVertex({double(k), 0, 0});
  // Two segments plus one make the 3 expected below; vertex 3 ends one wire and starts the other.
  wires->AddWire({1, 2, 3});
  wires->AddWire({3, 4});
  VOQBody* points = NewBody();
  points->AddVertex({0, 0, 0});
  points->AddVertex({1, 0, 0});
  VOQBody* exact = NewBody(false);
  VOQPolyhedralBodies::AddCubeShell(exact, 0, 1);

  struct Case {
    const VOQBody* body;
    int count, dimension, polyhedral;
    const char* why;
  } cases[] = {
      {cube, 12, 2, 1, "the triangles of a surface"},
      {wires, 3, 1, 1, "the segments of the wires"},
      {points, 2, 0, 1, "the vertices of a point body"},
      {NewBody(), 0, -1, 1, "an empty body"},
      {exact, 0, -1, 0, "a body of exact geometry"},
      {nullptr, 0, -1, 0, "no body"},
  };
  for (const Case& c : cases) {
    // 99 is no possible answer, so the check below shows that the dimension is written in each
    // case, for a null body too.
    int dimension = 99;
    EXPECT_EQ(VOQPGMTopBodyTools::GetNbPolySubElementsFromBody(c.body, dimension), c.count) << c.why;
    EXPECT_EQ(dimension, c.dimension) << c.why;
    EXPECT_EQ(VOQPGMTopTools::IsAZEKPolyhedralTopology(c.body), c.polyhedral) << c.why;
  }
  VOQListPtrVOQCell cells;
  points->GetAllCells(cells, 0);
  EXPECT_EQ(cells.Size(), 2) << "isolated vertices are cells";
  // The four vertices all lie on wires, so none of them is a cell of its own.
  wires->GetAllCells(cells, 0);
  EXPECT_EQ(cells.Size(), 0);
  EXPECT_EQ(wires->GetDimension(), 1);
  EXPECT_EQ(NewBody()->GetDimension(), -1);
}

TEST_F(VOQBodyTest, BodiesBelongToTheirFactoryAndCarryAttributes) {
  VOQBody* body = NewBody();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(factory_->Contains(body));
  VOQPolyhedralBodies::AddCubeVertices(body, -1, 2);
  EXPECT_EQ(body->GetBoundingBox(), VOQMathBox(-1, 2, -1, 2, -1, 2));
  EXPECT_STREQ(body->IsA(), "VOQBody");
  EXPECT_TRUE(body->IsAKindOf("VOQGeometry"));
  {
    VOQFaultGuard guard("VOQBody::Create");
    EXPECT_EQ(NewBody(), nullptr);
  }
  EXPECT_EQ(VOQBody::Create(nullptr), nullptr);
  // body is the only geometry here: the two failed creations left nothing behind, so removing it
  // empties the factory.
  EXPECT_EQ(factory_->Remove(body, 0), S_OK);
  EXPECT_EQ(factory_->GetNbGeometries(), 0);

  VOQTopData topData;
  topData.Report("Test", nullptr);
  EXPECT_EQ(topData.GetNbReports(), 1);
  EXPECT_STREQ(topData.GetReportOperation(1), "Test");
  EXPECT_STREQ(topData.GetReportOperation(2), "");
}

// Vertices and triangles added in bulk are those added one by one, each bulk one edit; a bulk
// of triangles with one that AddTriangle refuses adds none.
TEST_F(VOQBodyTest, VerticesAndTrianglesInBulkAreThoseAddedOneByOne) {
  const std::vector<VOQMathPoint> points = {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}};
  const std::vector<std::array<int, 3>> triangles = {{1, 2, 3}, {1, 3, 4}};
  VOQBody* single = NewBody();
  for (const VOQMathPoint& p : points) single->AddVertex(p);
  for (const auto& t : triangles) single->AddTriangle(t[0], t[1], t[2]);
  VOQBody* bulk = NewBody();
  bulk->Reserve(4, 2);
  // Read after Reserve, so that only AddVertices can account for the rise.
  const std::uint64_t before = bulk->GetModificationCount();
  bulk->AddVertices(points.data(), points.size());
  EXPECT_GT(bulk->GetModificationCount(), before);
  ASSERT_TRUE(bulk->AddTriangles(triangles.data(), triangles.size()));
  ASSERT_EQ(bulk->GetNbVertices(), single->GetNbVertices());
  ASSERT_EQ(bulk->GetNbTriangles(), single->GetNbTriangles());
  // Vertex numbers start at 1 while the array from Vertices() starts at 0, hence v - 1 below.
  for (int v = 1; v <= 4; ++v) {
    VOQMathPoint p, q;
    single->GetVertex(v, p);
    bulk->GetVertex(v, q);
    EXPECT_EQ(p.GetX(), q.GetX());
    EXPECT_EQ(p.GetZ(), q.GetZ());
    EXPECT_EQ(bulk->Vertices()[static_cast<std::size_t>(v - 1)].GetZ(), p.GetZ());
  }
  EXPECT_EQ(bulk->Triangles(), triangles);
  struct Case {
    const char* why;
    std::array<int, 3> bad;
  } refused[] = {{"a repeated vertex", {1, 1, 2}}, {"vertex 0", {0, 1, 2}}, {"no such vertex", {1, 2, 5}}};
  for (const Case& c : refused) {
    // The good triangle comes first: adding up to the bad one would leave 3 triangles instead of
    // 2.
    const std::vector<std::array<int, 3>> some = {{2, 3, 4}, c.bad};
    EXPECT_FALSE(bulk->AddTriangles(some.data(), some.size())) << c.why;
    EXPECT_EQ(bulk->GetNbTriangles(), 2) << c.why;
  }
}
