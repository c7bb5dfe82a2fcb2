// Cloud bodies made from polyhedral bodies, first polygons and their active parts.
#include <gtest/gtest.h>

#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQCldPolygonServices.h"
#include "VOQFaultPoints.h"
#include "VOQPolyhedralBodies.h"

namespace {
// Checks how cloud bodies and polygons are made from polyhedral bodies and raw meshes, and how the
// active part of a polygon is taken out. The conversion test builds a body, converts it and sorts
// the resulting cells by type with Cells; the later ones build a polygon or mesh directly.
// Numbering is the common thread: a polygon numbers its points from 1, so leaving out unused
// vertices renumbers the rest. Failures return null or an error code, and a failed creation must
// leave the factory or cloud body with the counts it had.
class VOQCldPolygonServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { factory_.Attach(VOQGeoFactoryProtected::CreateFactory()); }
  static std::vector<VOQCldCell*> Cells(const VOQCldBody* body, unsigned int type) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, type, 1);
    return cells.data();
  }
  VOQGeoFactoryProtected_var factory_;
};
}  // namespace

TEST_F(VOQCldPolygonServicesTest, ABodyBecomesOneCellPerShellWirePointsAndLooseTriangles) {
  VOQBody* body = VOQBody::Create(factory_);
  VOQShell* cube = VOQPolyhedralBodies::AddCubeShell(body, 0, 1);
  // Taking the shell into a lump before the open box is added makes the lump domain 1, and the
  // order of the polygons below follows from that.
  body->AddLump({cube});
  VOQPolyhedralBodies::AddCubeShell(body, 5, 6, false);           // vertices 9-16
  // These get the numbers 17 to 19, the wire's vertices 20 and 21, and the single vertex 22.
  const int a = body->AddVertex({20, 0, 0}), b = body->AddVertex({21, 0, 0}), c = body->AddVertex({20, 1, 0});
  body->AddTriangle(a, b, c);                                    // in no shell
  const int w1 = body->AddVertex({30, 0, 0}), w2 = body->AddVertex({31, 0, 0});
  body->AddWire({w1, w2});
  body->AddVertex({40, 40, 40});                                  // used by nothing

  VOQCldBody* cloud = VOQCldPolygonServices::CreateCldBodyFromBodyPH(factory_, body);
  ASSERT_NE(cloud, nullptr);
  EXPECT_TRUE(factory_->Contains(cloud));
  const std::vector<VOQCldCell*> polygons = Cells(cloud, VOQCldPolygon::TypeCode);
  ASSERT_EQ(polygons.size(), 3u) << "the lump's shell, the open box (domain order), the loose triangle";
  auto* closed = static_cast<VOQCldPolygon*>(polygons[0]);
  auto* open = static_cast<VOQCldPolygon*>(polygons[1]);
  EXPECT_EQ(open->GetNbTriangles(), 10);
  EXPECT_EQ(closed->GetNbTriangles(), 12);
  EXPECT_EQ(closed->GetNbPoints(), 8);
  EXPECT_EQ(static_cast<VOQCldPolygon*>(polygons[2])->GetNbPoints(), 3) << "only the vertices it uses";
  int v[3];
  closed->GetTriangle(1, v);
  EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{1, 3, 2})) << "the body's numbers when all are used";
  for (int t = 1; t <= closed->GetNbTriangles(); ++t) EXPECT_TRUE(closed->IsTriangleActive(t));
  EXPECT_TRUE(closed->IsComplete());

  ASSERT_EQ(Cells(cloud, VOQCldScan::TypeCode).size(), 1u);
  const std::vector<VOQCldCell*> points = Cells(cloud, VOQCldCloud::TypeCode);
  ASSERT_EQ(points.size(), 1u);
  VOQMathPoint p;
  static_cast<VOQCldCloud*>(points[0])->GetPoint(1, p);
  EXPECT_EQ(p, VOQMathPoint(40, 40, 40));
  EXPECT_EQ(VOQCldPolygonServices::GetFirstPolygon(cloud), closed);
}

TEST_F(VOQCldPolygonServicesTest, MakesNoCloudBodyFromWhatIsNoPolyhedralBody) {
  VOQBody* exact = VOQBody::Create(factory_, false);
  EXPECT_EQ(VOQCldPolygonServices::CreateCldBodyFromBodyPH(factory_, exact), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::CreateCldBodyFromBodyPH(factory_, nullptr), nullptr);
  VOQBody* body = VOQBody::Create(factory_);
  VOQPolyhedralBodies::AddCubeShell(body, 0, 1);
  EXPECT_EQ(VOQCldPolygonServices::CreateCldBodyFromBodyPH(nullptr, body), nullptr);
  // Counted with the source bodies already in the factory, so only what the failing call leaves
  // behind can change it.
  const int before = factory_->GetNbGeometries();
  {
    VOQFaultGuard guard("VOQGeoFactoryProtected::CreateCldPolygon");
    EXPECT_EQ(VOQCldPolygonServices::CreateCldBodyFromBodyPH(factory_, body), nullptr);
  }
  EXPECT_EQ(factory_->GetNbGeometries(), before) << "the half-made body is removed";
  EXPECT_EQ(VOQCldPolygonServices::GetFirstPolygon(nullptr), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::GetFirstPolygon(factory_->CreateCldBody()), nullptr);
}

TEST_F(VOQCldPolygonServicesTest, ExtractsTheActiveTrianglesIntoANewPolygonOnlyWhenSomeAreNot) {
  VOQCldBody* body = factory_->CreateCldBody();
  VOQCldPolygon* polygon = factory_->CreateCldPolygon(body);
  for (int k = 0; k < 4; ++k) polygon->AddVertex({double(k % 2), double(k / 2), double(k)});
  // The two triangles share the diagonal from 1 to 4. Vertex 2 belongs only to the first and
  // vertex 3 only to the second, which decides what is dropped when one is switched off.
  polygon->AddTriangle(1, 2, 4);
  polygon->AddTriangle(1, 4, 3);
  polygon->SetPointColor(3, 1, 2, 3, 4);
  body->AddCell(polygon);

  // Starts non-null, so the check shows the output being cleared; S_OK with null means there was
  // nothing to do.
  VOQCldPolygon* extracted = polygon;
  EXPECT_EQ(VOQCldPolygonServices::ExtractActivePolygon(polygon, extracted), S_OK);
  EXPECT_EQ(extracted, nullptr) << "every triangle active: nothing to extract";

  // Only triangle 2 stays active, with corners 1, 4, 3. Vertex 2 falls away and the others close
  // up, 1 to 1, 3 to 2 and 4 to 3, so the triangle reads 1, 3, 2 and the colour of vertex 3 is
  // found at point 2.
  polygon->SetTriangleActive(1, false);
  ASSERT_EQ(VOQCldPolygonServices::ExtractActivePolygon(polygon, extracted), S_OK);
  ASSERT_NE(extracted, nullptr);
  EXPECT_EQ(extracted->GetBody(), body);
  EXPECT_FALSE(body->IsListed(extracted)) << "made in the body, not listed";
  EXPECT_EQ(extracted->GetNbTriangles(), 1);
  EXPECT_EQ(extracted->GetNbPoints(), 3);
  int v[3];
  extracted->GetTriangle(1, v);
  EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{1, 3, 2})) << "vertices 1, 3, 4 renumbered 1, 2, 3";
  unsigned char r, g, b, a;
  EXPECT_EQ(extracted->GetPointColor(2, r, g, b, a), S_OK);
  EXPECT_EQ(a, 4) << "vertex data comes along";

  // Now no triangle is active, which is an error, unlike the case of all active. The output still
  // points to the earlier polygon and must come back null.
  polygon->SetTriangleActive(2, false);
  EXPECT_EQ(VOQCldPolygonServices::ExtractActivePolygon(polygon, extracted), E_FAIL);
  EXPECT_EQ(extracted, nullptr);
  EXPECT_EQ(VOQCldPolygonServices::ExtractActivePolygon(nullptr, extracted), E_INVALIDARG);
}

TEST_F(VOQCldPolygonServicesTest, APolygonCopiesAMeshUnderItsOwnNumbers) {
  VOQCldPolyMesh* raw = VOQCldPolyMesh::Create();
  for (const VOQMathPoint& p : {VOQMathPoint(0, 0, 1), VOQMathPoint(4, 0, 2), VOQMathPoint(4, 3, 3),
                                VOQMathPoint(0, 3, 4), VOQMathPoint(9, 9, 9)})
    raw->AddVertex(p, 70);
  // No triangle uses vertex 5. The copy keeps it, unlike the conversion of a body, and so the
  // triangles keep their numbers: the second stays 1, 3, 4.
  raw->AddTriangle(1, 2, 3);
  raw->AddTriangle(1, 3, 4, false);
  VOQCldBody* body = factory_->CreateCldBody();

  VOQCldPolygon* polygon = VOQCldPolygonServices::CreatePolygonFromPolyMesh(factory_, raw, body);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->GetBody(), body);
  EXPECT_FALSE(body->IsListed(polygon)) << "made in the body, for the caller to add";
  EXPECT_TRUE(polygon->IsComplete());
  EXPECT_EQ(polygon->GetNbPoints(0), 5) << "every vertex, the unused one too";
  EXPECT_EQ(polygon->GetNbTriangles(1), 2);
  EXPECT_FALSE(polygon->IsTriangleActive(2)) << "the active flags come along";
  int v[3];
  polygon->GetTriangle(2, v);
  EXPECT_EQ(std::vector<int>(v, v + 3), (std::vector<int>{1, 3, 4}));
  double xyz[3];
  polygon->GetPoint(3, xyz);
  EXPECT_EQ(std::vector<double>(xyz, xyz + 3), (std::vector<double>{4, 3, 3}));
  EXPECT_NE(polygon->GetPointId(1), 70) << "identifiers are the factory's own";
  raw->AddVertex({1, 1, 1});
  EXPECT_EQ(polygon->GetNbPoints(0), 5) << "a copy: later edits of the mesh do not reach it";

  EXPECT_EQ(VOQCldPolygonServices::CreatePolygonFromPolyMesh(nullptr, raw, body), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::CreatePolygonFromPolyMesh(factory_, nullptr, body), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::CreatePolygonFromPolyMesh(factory_, raw, nullptr), nullptr);
  // Read after the successful copy above, so only the failing call can change it.
  const int owned = body->GetNbOwnedCells();
  VOQFaultPoints::Arm("VOQGeoFactoryProtected::CreateCldPolygon");
  EXPECT_EQ(VOQCldPolygonServices::CreatePolygonFromPolyMesh(factory_, raw, body), nullptr);
  // Armed by hand, so cleared by hand: this fixture has no TearDown, and a fault left armed could
  // reach later tests.
  VOQFaultPoints::DisarmAll();
  EXPECT_EQ(body->GetNbOwnedCells(), owned);
  // The mesh was created without a factory, so the test gives it back itself; the polygon is a
  // copy and does not need it.
  raw->Release();
}
