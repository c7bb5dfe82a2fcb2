// The upgrade of a stored watershed feature: it checks at control 2 that the object is a
// watershed feature and changes nothing.
#include <gtest/gtest.h>

#include "VOQIUpgrade.h"
#include "VOQUpgradeContextImpl.h"
#include "VOQWatershedFixture.h"

namespace {

constexpr const char* kUpgrade = "VOQTrnWatershedFtrUpgrade";

// Adds to the watershed fixture a maker of upgrade contexts, so that a test can run the upgrade
// under a control number it picks.
class VOQTrnWatershedFtrUpgradeTest : public VOQWatershedFixture {
 protected:
  static VOQIUpgradeContext_var Context(unsigned int control) {
    VOQIUpgradeContext_var context;
    auto* impl = new VOQUpgradeContextImpl();
    impl->SetUpgradeControl(control);
    context.Attach(impl);
    return context;
  }
};

TEST_F(VOQTrnWatershedFtrUpgradeTest, EachRequestGivesANewTie) {
  // Both handles come from the same feature, yet must be different objects, hence the comparison
  // of addresses below.
  VOQIUpgrade_var first = feature_;
  VOQIUpgrade_var second = feature_;
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_NE(first.get(), second.get()) << "kind 6";
  EXPECT_STREQ(first->IsA(), "VOQIUpgrade") << "a tie answers the meta class of its interface";
}

TEST_F(VOQTrnWatershedFtrUpgradeTest, EveryControlLeavesTheFeatureAsItWas) {
  watershed_->SetDepthThreshold(250.0);
  watershed_->SetColors(WatershedType_Valley, {1, 2, 3});
  VOQIUpgrade_var upgrade = feature_;
  // A null context is accepted without a report, as the count of 0 below includes this call.
  upgrade->Upgrade(nullptr);
  for (unsigned int control : {1u, 2u, 3u}) upgrade->Upgrade(Context(control));
  EXPECT_EQ(Reports(kUpgrade), 0);
  double depth = 0;
  std::vector<int> rgb;
  watershed_->GetDepthThreshold(depth);
  watershed_->GetColors(WatershedType_Valley, rgb);
  EXPECT_EQ(depth, 250.0);
  EXPECT_EQ(rgb, (std::vector<int>{1, 2, 3}));
}

TEST_F(VOQTrnWatershedFtrUpgradeTest, AnUnreadableControlOrAnObjectThatIsNoWatershedIsReported) {
  VOQIUpgrade_var upgrade = feature_;
  VOQIUpgradeContext_var unset;
  // SetUpgradeControl is not called on this context, so reading its control fails.
  unset.Attach(new VOQUpgradeContextImpl());
  upgrade->Upgrade(unset);
  EXPECT_EQ(Reports(kUpgrade), 1) << "no control to read";
  // The feature stops answering to the watershed interface, which makes it the wrong kind of
  // object without building another one.
  feature_->HideInterface(VOQITrnWatershed::ClassId());
  upgrade->Upgrade(Context(2));
  EXPECT_EQ(Reports(kUpgrade), 2) << "control 2 on an object that is no watershed";
  // The interface is still hidden here, so the unchanged count shows that control 3 skips the
  // check.
  upgrade->Upgrade(Context(3));
  EXPECT_EQ(Reports(kUpgrade), 2) << "only control 2 checks";
  // Undoes the hiding before the fixture is torn down.
  feature_->ShowInterface(VOQITrnWatershed::ClassId());
}

}  // namespace
