// Point bodies made for the cloud modeler's callers, and read back as points.
#include "VOQCldTopPortage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VOQCivilTopoServices.h"
#include "VOQCldOperFixture.h"
#include "VOQFaultPoints.h"
#include "VOQTopData.h"

namespace {

using VOQCldTopPortageTest = VOQCldOperFixture;

TEST_F(VOQCldTopPortageTest, APointBodyHoldsItsPointAndNothingElse) {
  VOQTopData journal;
  VOQBody* body = VOQCldTopPortage::CreateTopPoint(factory_.get(), &journal, {10.0, 20.0, -5.5});
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(factory_->Contains(body)) << "the factory holds it";
  EXPECT_EQ(body->GetNbVertices(), 1);
  // Counts cannot be negative, so a sum of zero means that both are zero.
  EXPECT_EQ(body->GetNbTriangles() + body->GetNbDomains(), 0);
  EXPECT_EQ(body->GetDimension(), 0);
  VOQMathPoint p;
  ASSERT_EQ(VOQCivilTopoServices::GetMathPointFromBody(body, p), S_OK);
  // The coordinates are compared exactly: the body has to give back the very numbers it was made
  // from.
  EXPECT_EQ(p.GetX(), 10.0);
  EXPECT_EQ(p.GetY(), 20.0);
  EXPECT_EQ(p.GetZ(), -5.5);
  // Asserted before the report is read, because the next lines ask for report number 1.
  ASSERT_EQ(journal.GetNbReports(), 1);
  EXPECT_STREQ(journal.GetReportOperation(1), "CreateTopPoint");
  EXPECT_EQ(journal.GetReportResult(1), body);
  EXPECT_NE(VOQCldTopPortage::CreateTopPoint(factory_.get(), nullptr, {0, 0, 0}), nullptr) << "without journal";
}

TEST_F(VOQCldTopPortageTest, NoPointWithoutFactoryForAPointThatIsNoNumberOrWhenBodiesFail) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Taken before the first attempt, so one comparison at the end covers all four refused calls.
  const int before = factory_->GetNbGeometries();
  EXPECT_EQ(VOQCldTopPortage::CreateTopPoint(nullptr, nullptr, {0, 0, 0}), nullptr);
  EXPECT_EQ(VOQCldTopPortage::CreateTopPoint(factory_.get(), nullptr, {0, nan, 0}), nullptr);
  EXPECT_EQ(VOQCldTopPortage::CreateTopPoint(factory_.get(), nullptr, {0, 0, INFINITY}), nullptr);
  // Set up only after the first three calls, so their null results come from the missing factory
  // and the non-finite coordinates. The last call has valid arguments, which leaves this fault as
  // its only reason to fail.
  VOQFaultGuard fail("VOQBody::Create");
  EXPECT_EQ(VOQCldTopPortage::CreateTopPoint(factory_.get(), nullptr, {0, 0, 0}), nullptr);
  EXPECT_EQ(factory_->GetNbGeometries(), before) << "nothing is left in the factory";
}

}  // namespace
