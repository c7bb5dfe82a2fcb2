// Steepest descent per triangle: unit vectors down the plane, horizontal and vertical faces.
#include "VOQPolySteepestSlopeOperator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

TEST(VOQPolySteepestSlopeOperatorTest, AnswersTheUnitDescentOfEachPlaneOrNothingForFlatAndVerticalOnes) {
  struct Case {
    const char* why;
    std::vector<VOQMathPoint> corners;
    HRESULT hr;
    double v[3];
  };
  // z = y falls along (0, -1, -1), of length sqrt(2), so both non-zero components are -1 / sqrt(2)
  // = -sqrt(0.5).
  const double r2 = std::sqrt(0.5);
  // z = 2x rises 2 per unit: descent (-1, 0, -2) / sqrt(5), slope |vz| / |vxy| = 2.
  const double r5 = std::sqrt(5.0);
  const Case cases[] = {
      {"z = y, clockwise corners alike", {{0, 0, 0}, {0, 1, 1}, {1, 0, 0}}, S_OK, {0, -r2, -r2}},
      {"z = 2x", {{0, 0, 0}, {1, 0, 2}, {0, 1, 0}}, S_OK, {-1 / r5, 0, -2 / r5}},
      {"horizontal: no direction", {{0, 0, 3}, {1, 0, 3}, {0, 1, 3}}, S_OK, {0, 0, 0}},
      {"vertical: no plan extent", {{0, 0, 0}, {1, 0, 0}, {0.5, 0, 5}}, E_FAIL, {9, 9, 9}},
  };
  for (const Case& c : cases) {
    MeshPtr m = MakeMesh(c.corners, {{1, 2, 3}});
    std::unique_ptr<VOQPolySteepestSlopeOperator> op(VOQPolySteepestSlopeOperator::CreateInstance(m.get(), Tolerance()));
    // Run succeeds for the vertical triangle too; the failure belongs to the query for that
    // triangle.
    ASSERT_EQ(op->Run(), S_OK);
    // The 9s match the expected values of the vertical case, which shows that a failed query
    // leaves v untouched, whereas a horizontal face must overwrite them with zeros.
    double v[3] = {9, 9, 9};
    EXPECT_EQ(op->GetSteepestSlope(1, v), c.hr) << c.why;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.v[k], 1e-12) << c.why << " component " << k;
    // The mesh has one triangle and numbers start at 1, so 2 is the first number past the end.
    EXPECT_EQ(op->GetSteepestSlope(2, v), E_INVALIDARG) << c.why;
  }
}

TEST(VOQPolySteepestSlopeOperatorTest, QueriesBeforeARunOrAfterAnInterruptedOneFail) {
  const Grid g = MakeGrid(40, 40, 1.0, [](double x, double y) { return x + y; });
  std::unique_ptr<VOQPolySteepestSlopeOperator> op(VOQPolySteepestSlopeOperator::CreateInstance(g.mesh.get(), Tolerance()));
  double v[3];
  EXPECT_EQ(op->GetSteepestSlope(1, v), E_FAIL);
  // The callback stops the run at its second poll, so the grid must be large enough for Run to
  // poll twice: 39 x 39 cells of two triangles make 3042.
  CallbackPtr cb = MakeCallback(2);
  op->SetCallback(cb.get());
  EXPECT_EQ(op->Run(), S_FALSE);
  EXPECT_EQ(op->GetSteepestSlope(1, v), E_FAIL);
  EXPECT_EQ(cb->steps, std::vector<std::string>{"VOQPolySteepestSlopeOperator::Run"});
  EXPECT_EQ(VOQPolySteepestSlopeOperator::CreateInstance(nullptr, Tolerance()), nullptr);
}
