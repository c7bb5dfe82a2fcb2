/*
 * Runs the smoothing operator from creation to result on a zigzag polyline and checks what it
 * answers. A test builds the points, asks VOQPGMBtoCreateSmoothingOper for an operator on the
 * fixture's factory, sets it up, calls Run and reads the points back from the one scan of the
 * resulting body. Settings come before Run; until then there is no result and the deviation is 0.
 * The operator is released by hand, while its bodies stay in the factory. Bad settings are refused
 * with E_INVALIDARG, and bad creation arguments with a null operator.
 */
#include "VOQPGMBtoCreateSmoothingOper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQGeoFactoryProtected.h"

namespace {

class VOQPGMBtoSmoothingOperTest : public ::testing::Test {
 protected:
  void SetUp() override { factory_.Attach(VOQGeoFactoryProtected::CreateFactory()); }

  // A zigzag of n points along x, 1 mm up and down.
  static VOQMathSetOfPointsND Zigzag(int n) {
    VOQMathSetOfPointsND set(3);
    for (int i = 0; i < n; ++i) {
      const double p[3] = {10.0 * i, i % 2 ? 1.0 : -1.0, 50.0};
      set.AddPoint(p);
    }
    return set;
  }
  // The settings of the contour's smoothing, in its order.
  static void Configure(VOQIPGMBtoSmoothingOper* oper, double accuracy, int n) {
    EXPECT_EQ(oper->SetTolerance(accuracy, 0), S_OK);
    EXPECT_EQ(oper->SetContinuity(0), S_OK);
    EXPECT_EQ(oper->SetNeighbourhood(5), S_OK);
    EXPECT_EQ(oper->SetIterations(50, 2), S_OK);
    // Points count from 1, so 1 and n are the two ends.
    EXPECT_EQ(oper->SetPointConstraint(1, 0, 0, 1.0, 0, 0.0), S_OK);
    EXPECT_EQ(oper->SetPointConstraint(n, 0, 0, 1.0, 0, 0.0), S_OK);
    EXPECT_EQ(oper->SetFixedEnds(true), S_OK);
    EXPECT_EQ(oper->SetRelaxation(5.0, 0.5, 0, false), S_OK);
  }
  static std::vector<VOQMathPoint> Result(const VOQIPGMBtoSmoothingOper* oper) {
    std::vector<VOQMathPoint> out;
    // The body stays with the factory, so it is not released here; without one the list is empty.
    VOQCldBody* body = oper->GetResult();
    if (!body) return out;
    VOQListPtrVOQCldCell scans;
    body->GetAllCells(scans, VOQCldScan::TypeCode, 1);
    EXPECT_EQ(scans.Size(), 1);
    // EXPECT_EQ does not stop the function, so the size is tested again before scans[1] is read.
    // Cells and points both count from 1.
    for (int i = 1; scans.Size() == 1 && i <= static_cast<VOQCldScan*>(scans[1])->GetNbPoints(0); ++i) {
      VOQMathPoint p;
      static_cast<VOQCldScan*>(scans[1])->GetPoint(i, p);
      out.push_back(p);
    }
    return out;
  }

  VOQGeoFactoryProtected_var factory_;
  VOQSoftwareConfiguration configuration_;
};

TEST_F(VOQPGMBtoSmoothingOperTest, SmoothsWithinTheAccuracyKeepingTheEndsAndThePointCount) {
  const VOQMathSetOfPointsND input = Zigzag(20);
  VOQIPGMBtoSmoothingOper* oper = VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &input);
  ASSERT_NE(oper, nullptr);
  Configure(oper, 0.6, 20);
  EXPECT_EQ(oper->GetResult(), nullptr);
  EXPECT_EQ(oper->GetMaxDeviation(), 0.0);
  ASSERT_EQ(oper->Run(), S_OK);
  const std::vector<VOQMathPoint> out = Result(oper);
  ASSERT_EQ(out.size(), 20u);
  double bend = 0.0, bendBefore = 0.0, largest = 0.0;
  for (int i = 0; i < 20; ++i) {
    const VOQMathPoint q(input.GetCoords(i + 1));
    largest = std::max(largest, out[static_cast<std::size_t>(i)].DistanceTo(q));
    EXPECT_LE(out[static_cast<std::size_t>(i)].DistanceTo(q), 0.6 + 1e-12) << "point " << i + 1;
    if (i > 0 && i < 19) {
      // The second difference measures the bend. In the zigzag each inner point gives |-1 - 2 - 1|
      // = 4, so the 18 inner points make 72 and the result has to stay below 36.
      bend += std::fabs(out[i - 1].GetY() - 2 * out[i].GetY() + out[i + 1].GetY());
      bendBefore += 4.0;
    }
  }
  EXPECT_EQ(out.front(), VOQMathPoint(input.GetCoords(1)));
  EXPECT_EQ(out.back(), VOQMathPoint(input.GetCoords(20)));
  EXPECT_LT(bend, 0.5 * bendBefore) << "the zigzag is flattened";
  EXPECT_DOUBLE_EQ(oper->GetMaxDeviation(), largest);
  // A deviation near the 0.6 allowed shows that the smoothing used its room rather than barely
  // moving the points.
  EXPECT_GT(oper->GetMaxDeviation(), 0.5);
  EXPECT_EQ(out[5].GetZ(), 50.0) << "a polyline in a plane stays in it";
  oper->Release();
}

TEST_F(VOQPGMBtoSmoothingOperTest, AnAccuracyOf0MovesNothing) {
  const VOQMathSetOfPointsND input = Zigzag(9);
  VOQIPGMBtoSmoothingOper* oper = VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &input);
  ASSERT_NE(oper, nullptr);
  Configure(oper, 0.0, 9);
  ASSERT_EQ(oper->Run(), S_OK);
  const std::vector<VOQMathPoint> out = Result(oper);
  ASSERT_EQ(out.size(), 9u);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], VOQMathPoint(input.GetCoords(i + 1)));
  EXPECT_EQ(oper->GetMaxDeviation(), 0.0);
  VOQCldBody* first = oper->GetResult();
  ASSERT_EQ(oper->Run(), S_OK);
  // The first body is still in the factory, so the second cannot have taken over its address and
  // the pointers can be compared.
  EXPECT_NE(oper->GetResult(), first) << "each run makes its body";
  oper->Release();
  EXPECT_TRUE(factory_->Contains(first)) << "the results stay in the factory";
}

TEST_F(VOQPGMBtoSmoothingOperTest, ValuesWithoutMeaningAndBadInputsAreRefused) {
  const VOQMathSetOfPointsND input = Zigzag(4);
  VOQIPGMBtoSmoothingOper* oper = VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &input);
  ASSERT_NE(oper, nullptr);
  // Configure holds accepted values to compare with: 0.5 passes as the second argument of
  // SetRelaxation, 0.0 does not.
  EXPECT_EQ(oper->SetTolerance(-1.0, 0), E_INVALIDARG);
  EXPECT_EQ(oper->SetTolerance(1.0, 1), E_INVALIDARG);
  EXPECT_EQ(oper->SetContinuity(1), E_INVALIDARG);
  EXPECT_EQ(oper->SetNeighbourhood(0), E_INVALIDARG);
  EXPECT_EQ(oper->SetIterations(-1, 0), E_INVALIDARG);
  EXPECT_EQ(oper->SetPointConstraint(5, 0, 0, 1.0, 0, 0.0), E_INVALIDARG) << "no point 5";
  EXPECT_EQ(oper->SetPointConstraint(1, 0, 0, 1.5, 0, 0.0), E_INVALIDARG);
  EXPECT_EQ(oper->SetPointConstraint(1, 1, 0, 1.0, 0, 0.0), E_INVALIDARG);
  EXPECT_EQ(oper->SetRelaxation(5.0, 0.0, 0, false), E_INVALIDARG);
  EXPECT_EQ(oper->SetRelaxation(5.0, 0.5, 0, true), E_INVALIDARG);
  oper->Release();

  const VOQMathSetOfPointsND flat(2), empty(3);
  VOQMathSetOfPointsND nan(3);
  const double bad[3] = {0, std::numeric_limits<double>::quiet_NaN(), 0};
  nan.AddPoint(bad);
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(nullptr, &configuration_, &input), nullptr);
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(factory_, nullptr, &input), nullptr);
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, nullptr), nullptr);
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &flat), nullptr);
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &empty), nullptr);
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &nan), nullptr);
  // The same arguments gave an operator at the start of the test, so a null here comes from the
  // armed fault alone.
  VOQFaultGuard fault("VOQPGMBtoCreateSmoothingOper");
  EXPECT_EQ(VOQPGMBtoCreateSmoothingOper(factory_, &configuration_, &input), nullptr);
}

}  // namespace
