// The slope phase of the watershed build: one arrow per triangle along its steepest descent,
// through its centroid, as long as its inscribed circle's radius for a unit descent.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "VOQCldPolygonServices.h"
#include "VOQCldTolerance.h"
#include "VOQPolySteepestSlopeOperator.h"
#include "VOQWatershedBuildFixture.h"

namespace {

class VOQTrnWatershedSlopesTest : public VOQWatershedBuildFixture {
 protected:
  VOQCldVectors* Vectors() {
    const std::vector<VOQCldCell*> cells = Cells(VOQCldVectors::TypeCode);
    return cells.size() == 1 ? static_cast<VOQCldVectors*>(cells[0]) : nullptr;
  }
};

TEST_F(VOQTrnWatershedSlopesTest, AnArrowRunsThroughTheCentroidForTheInscribedRadius) {
  // Both triangles lie in planes that descend at 30 degrees: their shapes are those in plan
  // of a horizontal triangle turned about an axis, and their descent v is a unit vector.
  const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6), side = 6.0, rise = side * std::sqrt(3.0) / 2;
  struct Case {
    const char* why;
    std::vector<VOQMathPoint> corners;
    double radius;  // of the inscribed circle: twice the area over the perimeter
    VOQMathVector v;
  } cases[] = {
      {"the 3-4-5 triangle: A = 12, L = 12, h = 0.5", {{0, 0, 0}, {3 * c, 0, -3 * s}, {0, 4, 0}}, 1.0, {c, 0, -s}},
      {"an equilateral triangle of side 6",
       {{0, 0, 0}, {side, 0, 0}, {side / 2, rise * c, -rise * s}},
       side / (2 * std::sqrt(3.0)),
       {0, c, -s}},
  };
  for (const Case& k : cases) {
    UseTerrain(k.corners, {{1, 2, 3}});
    ASSERT_EQ(Build(0x08), S_OK) << k.why << ": " << Message();
    VOQCldVectors* vectors = Vectors();
    ASSERT_NE(vectors, nullptr) << k.why;
    ASSERT_EQ(vectors->GetNbVectors(), 1) << k.why;
    float origin[3], vector[3];
    vectors->GetVector(1, origin, vector);
    const VOQMathPoint centroid((k.corners[0].GetX() + k.corners[1].GetX() + k.corners[2].GetX()) / 3,
                                (k.corners[0].GetY() + k.corners[1].GetY() + k.corners[2].GetY()) / 3,
                                (k.corners[0].GetZ() + k.corners[1].GetZ() + k.corners[2].GetZ()) / 3);
    const double h = k.radius / 2, v[3] = {k.v.GetX(), k.v.GetY(), k.v.GetZ()},
                 middle[3] = {centroid.GetX(), centroid.GetY(), centroid.GetZ()};
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(origin[i], middle[i] - h * v[i], 1e-5) << k.why << ", axis " << i;
      EXPECT_NEAR(vector[i], 2 * h * v[i], 1e-5) << k.why << ", axis " << i;
    }
    EXPECT_NEAR(std::hypot(vector[0], vector[1], vector[2]), k.radius, 1e-5) << k.why;
    EXPECT_EQ(NameOf(vectors), "Slope") << k.why;
  }
}

TEST_F(VOQTrnWatershedSlopesTest, TrianglesWithoutDescentGetNoArrowAndTheSetStays) {
  // A slope of 1 in 10 beside a vertical triangle and one whose three corners coincide: the
  // operator gives neither a descent, so only the first has an arrow.
  UseTerrain({{0, 0, 0}, {10, 0, -1}, {0, 10, 0}, {10, 0, 5}, {20, 20, 0}, {20, 20, 0}, {20, 20, 0}},
             {{1, 2, 3}, {1, 2, 4}, {5, 6, 7}});
  ASSERT_EQ(watershed_->SetColors(WatershedType_Slope, {4, 5, 6}), S_OK);
  ASSERT_EQ(Build(0x08), S_OK) << Message();
  ASSERT_NE(Vectors(), nullptr);
  EXPECT_EQ(Vectors()->GetNbVectors(), 1);

  // None at all: the empty set stays, named and coloured (a mesh without triangle never
  // reaches the phase: the build stops at its terrain).
  UseTerrain({{0, 0, 0}, {10, 0, 0}, {0, 0, 5}}, {{1, 2, 3}});
  ASSERT_EQ(Build(0x08), S_OK) << Message();
  ASSERT_NE(Vectors(), nullptr);
  EXPECT_EQ(Vectors()->GetNbVectors(), 0);
  EXPECT_EQ(NameOf(Vectors()), "Slope");
  EXPECT_EQ(ColourOf(Vectors()), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(Told(), (std::vector<std::string>{"before water drops", "done 2"}));
}

TEST_F(VOQTrnWatershedSlopesTest, OnThePitsEveryTriangleHasTheArrowOfItsDescent) {
  ASSERT_EQ(Build(0x08), S_OK);
  ASSERT_NE(Vectors(), nullptr);
  ASSERT_EQ(Vectors()->GetNbVectors(), 2 * (kNx - 1) * (kNy - 1));
  VOQIPolyMesh* mesh = nullptr;
  VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetMesh(mesh);
  const std::unique_ptr<VOQPolySteepestSlopeOperator> op(
      VOQPolySteepestSlopeOperator::CreateInstance(mesh, VOQCldTolerance::GetTolerance(factory_.get())));
  ASSERT_EQ(op->Run(), S_OK);
  for (int t : {1, 777, 2 * (kNx - 1) * (kNy - 1)}) {
    double v[3];
    ASSERT_EQ(op->GetSteepestSlope(t, v), S_OK);
    float origin[3], vector[3];
    Vectors()->GetVector(t, origin, vector);
    const double length = std::hypot(vector[0], vector[1], vector[2]);
    ASSERT_GT(length, 0.0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(vector[i] / length, v[i], 1e-5) << "triangle " << t;
  }
  mesh->Release();
}

TEST_F(VOQTrnWatershedSlopesTest, AnInterruptionRemovesTheVectorSet) {
  // With the segmentation in place, the slope operator makes the build's first report.
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);
  ASSERT_EQ(watershed_->ComputeSegmentation(callback), S_OK);
  InterruptAt(0.0);
  ASSERT_EQ(Build(0x08), S_OK);
  EXPECT_EQ(Cells(VOQCldVectors::TypeCode).size(), 0u);
  EXPECT_EQ(Told(), (std::vector<std::string>{"done 0 interrupted", "empty result"}));
}

}  // namespace
