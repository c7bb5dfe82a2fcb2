/*
 * Checks that a body's mesh can be copied into a new body of the same factory, and that a body or
 * cell can be traced back to the factory holding it. CopyMesh returns the new polygon and hands
 * the new body back through its second argument, so the tests check both on success and on
 * failure. Faults are armed by name to make the copy fail, and the factory's geometry count then
 * shows whether anything was left behind.
 */
#include "VOQCldTopServices.h"

#include <gtest/gtest.h>

#include "VOQCldCellAttributes.h"
#include "VOQCldOperFixture.h"
#include "VOQFaultPoints.h"

namespace {

using VOQCldTopServicesTest = VOQCldOperFixture;

TEST_F(VOQCldTopServicesTest, CopyMeshCopiesTheMeshUnderTheSameNumbersIntoANewBodyOfTheFactory) {
  VOQCldBody* body = Body();
  // The cloud goes into the body before the mesh, so the mesh has to be found by its kind and not
  // by its place.
  Cloud(body, {{1, 2, 3}});
  VOQCldPolygon* mesh = Square(body, 7.0);
  // Adding and removing a vertex leaves number 5 behind as an unused slot, which the copy must
  // keep for its numbers to match the source.
  const int spare = mesh->AddVertex({500, 500, 0});
  mesh->RemoveVertex(spare);
  mesh->SetTriangleActive(2, false);
  mesh->SetPointColor(2, 10, 20, 30);
  VOQCldCellAttributes::GetCellAttributes(mesh, 1)->SetCellName("Terrain");

  VOQCldBody* copy = nullptr;
  VOQCldPolygon* polygon = VOQCldTopServices::CopyMesh(body, copy);
  ASSERT_NE(polygon, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, body);
  EXPECT_EQ(copy->GetFactory(), body->GetFactory());
  EXPECT_TRUE(copy->IsListed(polygon));
  EXPECT_EQ(copy->GetNbCells(VOQCldCell::TypeCode, 1), 1) << "only the mesh is copied";
  EXPECT_TRUE(copy->IsComplete());
  EXPECT_TRUE(polygon->IsComplete());

  // With 0 the removed vertex is counted too, giving 5; with 1 only the 4 active ones are.
  ASSERT_EQ(polygon->GetNbPoints(0), 5);
  EXPECT_EQ(polygon->GetNbPoints(1), 4);
  for (int v = 1; v <= 4; ++v) {
    VOQMathPoint a, b;
    mesh->GetPoint(v, a);
    polygon->GetPoint(v, b);
    EXPECT_EQ(a, b) << "vertex " << v;
    EXPECT_NE(mesh->GetPointId(v), polygon->GetPointId(v)) << "identifiers are new";
  }
  EXPECT_FALSE(polygon->IsPointActive(spare));
  ASSERT_EQ(polygon->GetNbTriangles(1), 2);
  int c[3];
  polygon->GetTriangle(2, c);
  EXPECT_EQ((std::vector<int>{c[0], c[1], c[2]}), (std::vector<int>{1, 3, 4}));
  EXPECT_FALSE(polygon->IsTriangleActive(2));
  unsigned char r, g, b, a;
  EXPECT_EQ(polygon->GetPointColor(2, r, g, b, a), S_OK);
  EXPECT_EQ(g, 20);
  VOQUnicodeString name;
  ASSERT_NE(VOQCldCellAttributes::GetCellAttributes(polygon, 0), nullptr);
  EXPECT_TRUE(VOQCldCellAttributes::GetCellAttributes(polygon, 0)->GetCellName(name));
  EXPECT_EQ(name, VOQUnicodeString("Terrain"));

  // Editing the copy leaves the input alone.
  polygon->SetPoint(1, {0, 0, -50});
  VOQMathPoint p;
  mesh->GetPoint(1, p);
  EXPECT_EQ(p.GetZ(), 7.0);
}

TEST_F(VOQCldTopServicesTest, CopyMeshGivesNothingWithoutAMesh) {
  VOQCldBody* pointsOnly = Body();
  Cloud(pointsOnly, {{1, 2, 3}});
  VOQCldBody* meshBody = Body();
  Square(meshBody);
  const int before = factory_->GetNbGeometries();

  struct Case {
    const char* why;
    VOQCldBody* body;
    const char* fault;
  } cases[] = {
      {"no body", nullptr, nullptr},
      {"a body without mesh", pointsOnly, nullptr},
      {"the copy is refused", meshBody, "VOQCldTopServices::CopyMesh"},
      {"the new body cannot be made", meshBody, "VOQGeoFactoryProtected::CreateCldBody"},
      {"the new polygon cannot be made", meshBody, "VOQGeoFactoryProtected::CreateCldPolygon"},
  };
  for (const Case& c : cases) {
    if (c.fault) VOQFaultPoints::Arm(c.fault);
    // A non-null start value, never dereferenced, shows that CopyMesh itself sets the argument to
    // null in each failing case.
    VOQCldBody* copy = reinterpret_cast<VOQCldBody*>(1);
    EXPECT_EQ(VOQCldTopServices::CopyMesh(c.body, copy), nullptr) << c.why;
    EXPECT_EQ(copy, nullptr) << c.why;
    EXPECT_EQ(factory_->GetNbGeometries(), before) << c.why << ": something was left in the factory";
    VOQFaultPoints::DisarmAll();
  }
}

}  // namespace

namespace {

TEST_F(VOQCldTopServicesTest, TheContainerOfABodyOrCellIsItsFactoryWhileItHoldsIt) {
  VOQCldBody* body = Body();
  VOQCldPolygon* mesh = Square(body);
  VOQBody* curve = Curve({{0, 0, 0}, {1, 0, 0}}, false);
  EXPECT_EQ(VOQCldTopServices::GetZEKContainer(body), factory_.get());
  EXPECT_EQ(VOQCldTopServices::GetZEKContainer(mesh), factory_.get());
  EXPECT_EQ(VOQCldTopServices::GetZEKContainer(curve), factory_.get());
  EXPECT_EQ(VOQCldTopServices::GetZEKContainer(nullptr), nullptr);
  // Holds a reference so that the curve outlives its removal and can still be passed in below.
  VOQBody_var kept(curve);
  factory_->Remove(curve);
  EXPECT_EQ(VOQCldTopServices::GetZEKContainer(curve), nullptr) << "removed from the model";
}

}  // namespace
