// The tessellation of the stand-in's bodies: their own triangles, whatever the accuracy, and
// the sag they record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "VOQCldPolygonServices.h"
#include "VOQCldTolerance.h"
#include "VOQFaultPoints.h"
#include "VOQPolyhedralBodies.h"

namespace {

// Turns the triangles of a body into a polygon cell of a cloud body and checks the sag that
// belongs to each kind of body. The factory owns both bodies; a tessellated cell belongs to the
// cloud body at once, but is not listed in it until the caller does so. Accuracy values are
// checked for validity and otherwise leave the triangles as they are.
class VOQBodyTessellationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    cloud_ = factory_->CreateCldBody();
  }
  VOQGeoFactoryProtected_var factory_;
  VOQCldBody* cloud_ = nullptr;
};

TEST_F(VOQBodyTessellationTest, ABodyRecordsItsSagAndTheToleranceServicesAnswerIt) {
  VOQBody* body = VOQBody::Create(factory_);
  double sag = -1, step = -1;
  EXPECT_EQ(body->GetSag(), 0.1);
  ASSERT_EQ(VOQCldTolerance::GetSagAndStep(body, sag, step), S_OK);
  EXPECT_EQ(sag, 0.1);
  EXPECT_EQ(step, 0.0);
  EXPECT_EQ(body->SetSag(0.02), S_OK);
  // The sag must be finite and greater than zero. A refused value leaves the 0.02 in place, as the
  // next query shows.
  for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(body->SetSag(bad), E_INVALIDARG) << bad;
  VOQCldTolerance::GetSagAndStep(body, sag, step);
  EXPECT_EQ(sag, 0.02);

  ASSERT_EQ(VOQCldTolerance::GetSagAndStep(cloud_, sag, step), S_OK);
  EXPECT_EQ(sag, 0.0) << "a cloud body is its own points";
  EXPECT_EQ(step, 0.0);
  // Preset so that the check below can tell that a refused call resets the sag to 0 instead of
  // leaving it.
  sag = step = 5;
  EXPECT_EQ(VOQCldTolerance::GetSagAndStep(nullptr, sag, step), E_INVALIDARG);
  EXPECT_EQ(sag, 0.0);
  EXPECT_EQ(VOQCldTolerance::TolG0(factory_), 0.001);
  // The tolerance does not depend on there being a factory.
  EXPECT_EQ(VOQCldTolerance::TolG0(nullptr), 0.001);
}

TEST_F(VOQBodyTessellationTest, TessellateCopiesEveryTriangleUnderItsNumberIntoOneUnlistedCell) {
  // A cube and two loose triangles of which one uses a vertex of a wire; a spare vertex.
  VOQBody* body = VOQBody::Create(factory_);
  VOQPolyhedralBodies::AddCubeShell(body, 0.0, 10.0);
  // The cube has taken the vertices 1 to 8, so these become 9, 10 and 11, and the spare one 12.
  const int a = body->AddVertex({20, 0, 0}), b = body->AddVertex({30, 0, 0}), c = body->AddVertex({20, 10, 5});
  body->AddVertex({99, 99, 99});
  body->AddTriangle(a, b, c);
  // Uses vertex 1 of the cube. With the cube's 12 triangles, the two loose ones get the numbers 13
  // and 14.
  body->AddTriangle(c, b, 1);
  body->AddWire({a, c});

  VOQCldPolygon* polygon = VOQCldPolygonServices::Tessellate(body, cloud_, 0.0, 0.0, M_PI / 4);
  ASSERT_NE(polygon, nullptr);
  EXPECT_EQ(polygon->GetBody(), cloud_);
  EXPECT_FALSE(cloud_->IsListed(polygon)) << "the caller lists it";
  EXPECT_TRUE(polygon->IsComplete());
  ASSERT_EQ(polygon->GetNbTriangles(1), 14);
  EXPECT_EQ(polygon->GetNbTriangles(0), 14);
  // The 8 corners of the cube and the 3 of the loose triangles; shared vertices are not doubled,
  // and the wire adds no point.
  EXPECT_EQ(polygon->GetNbPoints(0), 11) << "the spare vertex is left out";
  // Triangles keep their numbers but points need not, since unused vertices are skipped. The
  // corners are therefore compared by position and not by number.
  for (int t = 1; t <= 14; ++t) {
    int bv[3], pv[3];
    body->GetTriangle(t, bv);
    polygon->GetTriangle(t, pv);
    for (int k = 0; k < 3; ++k) {
      VOQMathPoint p, q;
      body->GetVertex(bv[k], p);
      polygon->GetPoint(pv[k], q);
      EXPECT_EQ(p, q) << "triangle " << t << " corner " << k;
    }
  }
  VOQCldPolygon* again = VOQCldPolygonServices::Tessellate(body, cloud_, 5.0, 100.0, 1.0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetNbTriangles(1), 14) << "any accuracy gives the same triangles";
}

TEST_F(VOQBodyTessellationTest, TessellateGivesNoCellForCurvesBadValuesAndTheFaultPoint) {
  VOQBody* curve = VOQBody::Create(factory_);
  // The vertices are made in the order written, because a braced list is evaluated from left to
  // right. The body has a wire but no triangle, so there is nothing to tessellate.
  curve->AddWire({curve->AddVertex({0, 0, 0}), curve->AddVertex({1, 0, 0})});
  EXPECT_EQ(VOQCldPolygonServices::Tessellate(curve, cloud_, 0.1, 0.0, 0.5), nullptr);
  VOQBody* cube = VOQBody::Create(factory_);
  VOQPolyhedralBodies::AddCubeShell(cube, 0.0, 1.0);
  EXPECT_EQ(VOQCldPolygonServices::Tessellate(nullptr, cloud_, 0.1, 0.0, 0.5), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::Tessellate(cube, nullptr, 0.1, 0.0, 0.5), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::Tessellate(cube, cloud_, -0.1, 0.0, 0.5), nullptr);
  EXPECT_EQ(VOQCldPolygonServices::Tessellate(cube, cloud_, 0.1, std::nan(""), 0.5), nullptr);
  {
    VOQFaultGuard fault("VOQCldPolygonServices::Tessellate");
    EXPECT_EQ(VOQCldPolygonServices::Tessellate(cube, cloud_, 0.1, 0.0, 0.5), nullptr);
  }
  // Checked through the owned cells and not the listed ones, because an unlisted cell left over
  // from a failure would otherwise go unnoticed.
  EXPECT_EQ(cloud_->GetNbOwnedCells(), 0) << "no cell made on the way";
  // The same call as under the guard now succeeds, so the fault ended with its block and the cloud
  // body is still usable after the failures.
  EXPECT_NE(VOQCldPolygonServices::Tessellate(cube, cloud_, 0.1, 0.0, 0.5), nullptr);
}

}  // namespace
