// The watershed classes the module registers at load: their order, names and kinds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQDictionary.h"
#include "VOQIBuild.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQWatershedFixture.h"

namespace {

class VOQWatershedRegistrationTest : public VOQWatershedFixture {};

TEST_F(VOQWatershedRegistrationTest, TheObservableTheBuildTheImplementationAndTheUpgradeInThatOrder) {
  std::vector<std::string> classes;
  // Both conditions are needed: the first drops classes extending other features, the second drops
  // extensions of TrnWatershed from other modules. The names keep the dictionary's order, so the
  // comparison below fails on a swapped, additional or absent class alike.
  for (const VOQDictionaryEntry& e : VOQDictionary::All())
    if (e.classMeta->Extends("TrnWatershed") && std::string(e.classMeta->GetModuleName()) == "VOQLandShaper")
      classes.push_back(e.classMeta->GetName());
  EXPECT_EQ(classes, (std::vector<std::string>{"VOQETrnWatershedObservable", "VOQTrnWatershedFtrBuild",
                                               "VOQTrnWatershedFtrImpl", "VOQTrnWatershedFtrUpgrade"}));
  EXPECT_STREQ(watershed_->IsA(), "VOQTrnWatershedFtrImpl");
  EXPECT_EQ(watershed_->GetMetaObject()->GetKind(), TypeOfClass_CodeExtension);
  // Assigning the feature to another interface's handle asks it for that interface, and IsA then
  // names the concrete class that answered.
  VOQITrnWatershedObservable_var observable = feature_;
  EXPECT_STREQ(observable->IsA(), "VOQETrnWatershedObservable");
  EXPECT_TRUE(observable->IsAKindOf("VOQITrnWatershedObservable"));
  VOQIBuild_var build = feature_;
  // Stops the test here without a build extension, since the lines below dereference the handle.
  ASSERT_TRUE(build);
  EXPECT_STREQ(build->IsA(), "VOQTrnWatershedFtrBuild");
  EXPECT_TRUE(build->IsAKindOf("VOQIBuild"));
  EXPECT_EQ(build->GetMetaObject()->GetKind(), TypeOfClass_CodeExtension);
}

}  // namespace
