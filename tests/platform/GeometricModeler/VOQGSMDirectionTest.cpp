// Direction features of the shape-design catalog: components kept in the feature, validity.
#include <gtest/gtest.h>

#include <limits>

#include "VOQCivilFeatureServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIGSMDirection.h"

namespace {

// Checks that a direction feature, made through Make in a document that lives for one test, keeps
// its components as given and leaves the caller's values alone when a read fails. Components that
// make no direction can still be set; it is IsValid that turns them down.
class GSMDirection : public ::testing::Test {
 protected:
  void SetUp() override { document_ = VOQDocument::Create(); }
  void TearDown() override {
    // Runs after a failed assertion too, so no armed fault passes on to the next test.
    VOQFaultPoints::DisarmAll();
    document_->Release();
  }
  VOQIGSMDirection_var Make() {
    VOQISpecObject_var feature = VOQCivilFeatureServices::InstanciateFeature(
        document_->GetFeatContainer(), "GSMDirection", "VOQGSMShapeDesign.feat");
    return VOQIGSMDirection_var(feature);
  }
  VOQDocument* document_ = nullptr;
};

TEST_F(GSMDirection, ANewDirectionHasNoComponentsUntilSet) {
  VOQIGSMDirection_var d = Make();
  ASSERT_TRUE(d);
  double x = 7, y = 7, z = 7;
  EXPECT_EQ(d->GetComponents(x, y, z), E_FAIL);
  EXPECT_EQ(x, 7.0) << "outputs untouched on failure";
  EXPECT_EQ(d->IsValid(), 0);

  ASSERT_EQ(d->SetComponents(0.0, -2.0, 5.0), S_OK);
  ASSERT_EQ(d->GetComponents(x, y, z), S_OK);
  EXPECT_EQ(x, 0.0);
  EXPECT_EQ(y, -2.0);
  EXPECT_EQ(z, 5.0) << "components are kept as given, not normalised";
  EXPECT_EQ(d->IsValid(), 1);

  VOQISpecObject_var asFeature(d);
  EXPECT_TRUE(asFeature) << "a direction is a feature that attributes can hold";
}

TEST_F(GSMDirection, ZeroOrNonFiniteComponentsAreNotAValidDirection) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 1e-300 squared underflows to 0, so a validity check built on the squared length would refuse
  // the last row.
  const struct {
    double x, y, z;
    int valid;
  } cases[] = {{0, 0, 0, 0}, {nan, 0, 1, 0}, {0, std::numeric_limits<double>::infinity(), 0, 0}, {1e-300, 0, 0, 1}};
  VOQIGSMDirection_var d = Make();
  for (const auto& c : cases) {
    d->SetComponents(c.x, c.y, c.z);
    EXPECT_EQ(d->IsValid(), c.valid) << c.x << " " << c.y << " " << c.z;
  }
}

TEST_F(GSMDirection, AReadCanBeMadeToFail) {
  VOQIGSMDirection_var d = Make();
  d->SetComponents(0, 0, 1);
  VOQFaultGuard fail("VOQIGSMDirection::GetComponents");
  double x = 0, y = 0, z = 0;
  EXPECT_EQ(d->GetComponents(x, y, z), E_FAIL);
  // The stored z is 1, so 0 shows that the failed read wrote nothing.
  EXPECT_EQ(z, 0.0);
}

}  // namespace
