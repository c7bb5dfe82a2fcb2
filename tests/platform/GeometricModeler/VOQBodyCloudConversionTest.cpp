// The cloud conversion kept on a polyhedral body: one per body while it is unchanged, never
// left behind in the factory.
#include <gtest/gtest.h>

#include "VOQBodyCloudConversion.h"
#include "VOQCldPolygonServices.h"
#include "VOQFaultPoints.h"
#include "VOQPolyhedralBodies.h"

namespace {
// Keeps track of the cloud body made from a polyhedral body: Get makes it or answers the one
// already there, Find only looks and makes nothing. A conversion counts as current until the
// triangles or vertices of the body change or the conversion is removed. The tests follow this
// through the number of geometries in the factory, which owns both bodies; the raw pointers here
// are valid only as long as it is.
class VOQBodyCloudConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    body_ = VOQBody::Create(factory_);
    VOQPolyhedralBodies::AddCubeShell(body_, 0, 1);
  }
  void TearDown() override { VOQFaultPoints::DisarmAll(); }
  VOQGeoFactoryProtected_var factory_;
  VOQBody* body_ = nullptr;
};

TEST_F(VOQBodyCloudConversionTest, TheSameConversionIsAnsweredWhileTheBodyIsUnchanged) {
  EXPECT_EQ(VOQBodyCloudConversion::Find(body_), nullptr);
  VOQCldBody* first = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(factory_->Contains(first));
  // Six faces of two triangles each.
  EXPECT_EQ(VOQCldPolygonServices::GetFirstPolygon(first)->GetNbTriangles(), 12);
  const int geometries = factory_->GetNbGeometries();
  EXPECT_EQ(VOQBodyCloudConversion::Get(factory_, body_), first);
  EXPECT_EQ(VOQBodyCloudConversion::Find(body_), first);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries) << "nothing new made";
}

TEST_F(VOQBodyCloudConversionTest, AChangeOfTopologyReplacesTheConversion) {
  VOQCldBody* first = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(first, nullptr);
  // A second shell on the same body changes its topology. The pointer to the first conversion
  // should not be used from here on.
  VOQPolyhedralBodies::AddCubeShell(body_, 5, 6);
  EXPECT_EQ(VOQBodyCloudConversion::Find(body_), nullptr) << "the old conversion no longer matches";
  // Counted after the change and after Find, so the one geometry that Get adds below is the new
  // conversion.
  const int geometries = factory_->GetNbGeometries();
  VOQCldBody* second = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(second, nullptr);
  VOQListPtrVOQCldCell polygons;
  second->GetAllCells(polygons, VOQCldPolygon::TypeCode, 1);
  // Each shell becomes a polygon of its own, so a conversion that missed the new shell would have
  // one.
  EXPECT_EQ(polygons.Size(), 2) << "both shells";
  EXPECT_EQ(factory_->GetNbGeometries(), geometries + 1);
}

TEST_F(VOQBodyCloudConversionTest, AMovedVertexReplacesTheConversionWithTheNewPosition) {
  VOQCldBody* first = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(first, nullptr);
  // The modification count is what shows a moved vertex; the number of vertices and triangles
  // stays the same.
  const auto before = body_->GetModificationCount();
  VOQMathPoint p;
  ASSERT_EQ(body_->GetVertex(1, p), S_OK);
  ASSERT_EQ(body_->SetVertex(1, {p.GetX(), p.GetY(), p.GetZ() + 7.5}), S_OK);
  EXPECT_GT(body_->GetModificationCount(), before);
  EXPECT_EQ(VOQBodyCloudConversion::Find(body_), nullptr) << "its heights no longer match";
  VOQCldBody* second = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(second, nullptr);
  VOQMathPoint moved;
  ASSERT_EQ(VOQCldPolygonServices::GetFirstPolygon(second)->GetPoint(1, moved), S_OK);
  // An exact comparison is right here: the conversion copies the coordinate, and both sides are
  // the same sum of the same doubles.
  EXPECT_EQ(moved.GetZ(), p.GetZ() + 7.5);
  // Vertices are numbered from 1 to GetNbVertices, so 0 and one past the end are both refused.
  EXPECT_EQ(body_->SetVertex(0, p), E_INVALIDARG);
  EXPECT_EQ(body_->SetVertex(body_->GetNbVertices() + 1, p), E_INVALIDARG);
}

TEST_F(VOQBodyCloudConversionTest, TheConversionGoesWithItsBody) {
  VOQCldBody* conversion = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(conversion, nullptr);
  // Counted while the conversion exists, so removing the body alone has to take two away.
  const int geometries = factory_->GetNbGeometries();
  EXPECT_EQ(factory_->Remove(body_), S_OK);
  EXPECT_EQ(factory_->GetNbGeometries(), geometries - 2) << "the body and its conversion";
}

TEST_F(VOQBodyCloudConversionTest, AConversionRemovedByItsOwnerIsMadeAgain) {
  VOQCldBody* first = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(first, nullptr);
  // The factory may remove the conversion on its own while the body lives on. The body must then
  // forget it, or Find would answer a pointer to an object that is gone.
  EXPECT_EQ(factory_->Remove(first), S_OK);
  EXPECT_EQ(VOQBodyCloudConversion::Find(body_), nullptr);
  VOQCldBody* second = VOQBodyCloudConversion::Get(factory_, body_);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(factory_->Contains(second));
}

TEST_F(VOQBodyCloudConversionTest, RefusalsLeaveNothingBehind) {
  EXPECT_EQ(VOQBodyCloudConversion::Get(nullptr, body_), nullptr);
  EXPECT_EQ(VOQBodyCloudConversion::Get(factory_, nullptr), nullptr);
  // The false makes a body that is not polyhedral. It is made before the count below, so it does
  // not disturb the comparison at the end.
  VOQBody* exact = VOQBody::Create(factory_, false);
  VOQPolyhedralBodies::AddCubeShell(exact, 0, 1);
  EXPECT_EQ(VOQBodyCloudConversion::Get(factory_, exact), nullptr) << "not polyhedral";
  const int geometries = factory_->GetNbGeometries();
  {
    // Fails at the first step, before there is a cloud body.
    VOQFaultGuard fault("VOQGeoFactoryProtected::CreateCldBody");
    EXPECT_EQ(VOQBodyCloudConversion::Get(factory_, body_), nullptr);
  }
  {
    // Fails later: the cloud body exists by then but cannot be tied to its source body. Get has to
    // remove it again, as nobody would find it afterwards.
    VOQFaultGuard fault("VOQZEKAttribute::CreateAttribute");
    EXPECT_EQ(VOQBodyCloudConversion::Get(factory_, body_), nullptr);
  }
  EXPECT_EQ(factory_->GetNbGeometries(), geometries) << "the conversion made before the attribute failed is gone";
}

// There is nothing to compare afterwards: the test passes if dropping the factory, with body and
// conversion still tied together, ends cleanly. The body pointer must not be used after that, and
// TearDown leaves it alone.
TEST_F(VOQBodyCloudConversionTest, TheFactoryCanGoFirst) {
  ASSERT_NE(VOQBodyCloudConversion::Get(factory_, body_), nullptr);
  factory_ = nullptr;  // the conversion and the body go with the factory, newest first
}
}  // namespace
