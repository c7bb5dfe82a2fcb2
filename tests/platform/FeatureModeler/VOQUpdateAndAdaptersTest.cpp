// The host's update of a feature, and the small bases that the module's extensions derive
// from: update, upgrade, visible children, visualisation children, configuration data.
#include <gtest/gtest.h>

#include "VOQDocument.h"
#include "VOQExtIVisuChildren.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureCatalog.h"
#include "VOQGmoSpecVisibleChildAdapter.h"
#include "VOQIBuild.h"
#include "VOQIUpgrade.h"
#include "VOQMfAlgoConfigServices.h"
#include "VOQMmUpgradeAdapter.h"
#include "VOQOsmUpdateAdapter.h"
#include "VOQRegistrationKit.h"
#include "VOQUpgradeContextImpl.h"

// A build that answers what the test asks and counts its runs.
class VOQToyUpdBuild : public VOQIBuild {
  VOQDeclareModuleClass(VOQToyUpdBuild)
 public:
  HRESULT Build() override {
    ++runs;
    return answer;
  }
  static int runs;
  static HRESULT answer;
};
int VOQToyUpdBuild::runs = 0;
HRESULT VOQToyUpdBuild::answer = S_OK;
VOQModuleClass(VOQToyUpdBuild, VOQIBuild, "ToyUpdated", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQToyUpdBuild)

// An update extension that refines the host's update as the module's do.
class VOQToyUpdUpdate : public VOQOsmUpdateAdapter {
  VOQDeclareModuleClass(VOQToyUpdUpdate)
 public:
  HRESULT Update() override {
    ++updates;
    return VOQOsmUpdateAdapter::Update();
  }
  static int updates;
};
int VOQToyUpdUpdate::updates = 0;
VOQModuleClass(VOQToyUpdUpdate, VOQIOsmUpdate, "ToyUpdated", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIOsmUpdate, VOQToyUpdUpdate)

// An upgrade tied to VOQIUpgrade that records the control it was given.
class VOQToyUpgrade : public VOQMmUpgradeAdapter {
  VOQDeclareModuleClass(VOQToyUpgrade)
 public:
  void Upgrade(VOQIUpgradeContext* context) override {
    unsigned int control = 0;
    seen = context && SUCCEEDED(context->GetUpgradeControl(control)) ? static_cast<int>(control) : -1;
  }
  static int seen;
};
int VOQToyUpgrade::seen = 0;
VOQModuleClass(VOQToyUpgrade, VOQBaseUnknown, "ToyUpdated", TypeOfClass_DataExtension)
VOQRegisterTIE(VOQIUpgrade, VOQToyUpgrade)

namespace {

using C = VOQFeatureCatalog;
constexpr C::Attribute kAttrs[] = {{"Value", tk_integer, C::Value(0)}};
constexpr C::Type kTypes[] = {{"ToyUpdated", "VOQSpecObject", kAttrs, 1}, {"ToyPlain", "VOQSpecObject", kAttrs, 1}};
const C::Registration registration{"UpdateTest.feat", kTypes, 2};

class Updates : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = VOQBaseUnknown::LiveCount();
    VOQToyUpdBuild::runs = 0;
    VOQToyUpdBuild::answer = S_OK;
    VOQToyUpdUpdate::updates = 0;
    document_ = VOQDocument::Create();
  }
  void TearDown() override {
    document_->Release();
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(VOQBaseUnknown::LiveCount(), live_);
  }
  VOQISpecObject_var Make(const char* type) { return document_->GetFeatContainer()->Instanciate(type, "UpdateTest.feat"); }
  long live_ = 0;
  VOQDocument* document_ = nullptr;
};

TEST_F(Updates, UpdateGoesThroughTheUpdateExtensionToTheBuild) {
  VOQISpecObject_var f = Make("ToyUpdated");
  EXPECT_EQ(f->Update(), S_OK);
  EXPECT_EQ(VOQToyUpdUpdate::updates, 1);
  EXPECT_EQ(VOQToyUpdBuild::runs, 1);
  EXPECT_TRUE(f->IsUpToDate());
  VOQIOsmUpdate_var update = f.get();
  EXPECT_EQ(update->IsUpToDate(), 1);
  update->SetUpToDate(false);
  EXPECT_FALSE(f->IsUpToDate()) << "the adapter's state is the feature's";

  VOQToyUpdBuild::answer = E_FAIL;
  EXPECT_EQ(f->Update(), E_FAIL);
  EXPECT_FALSE(f->IsUpToDate()) << "a failed build leaves the feature to be updated again";
}

TEST_F(Updates, AFeatureWithoutBuildIsUpToDateAtOnceAndTheFaultPointStopsAnUpdate) {
  VOQISpecObject_var plain = Make("ToyPlain");
  EXPECT_EQ(plain->Update(), S_OK);
  EXPECT_TRUE(plain->IsUpToDate());
  VOQISpecObject_var f = Make("ToyUpdated");
  {
    VOQFaultGuard fail("VOQISpecObject::Update");
    EXPECT_EQ(f->Update(), E_FAIL);
  }
  EXPECT_EQ(VOQToyUpdBuild::runs, 0);
}

TEST_F(Updates, UpgradeTiesForwardTheContextAndTheContextReportsAMissingControl) {
  VOQISpecObject_var f = Make("ToyUpdated");
  VOQIUpgrade_var first = f.get(), second = f.get();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), second.get()) << "kind-6 ties are new at every request";
  VOQIUpgradeContext_var context;
  context.Attach(new VOQUpgradeContextImpl);
  first->Upgrade(context);
  EXPECT_EQ(VOQToyUpgrade::seen, -1) << "no control set yet";
  static_cast<VOQUpgradeContextImpl*>(context.get())->SetUpgradeControl(2);
  first->Upgrade(context);
  EXPECT_EQ(VOQToyUpgrade::seen, 2);
  {
    VOQFaultGuard fail("VOQIUpgradeContext::GetUpgradeControl");
    second->Upgrade(context);
    EXPECT_EQ(VOQToyUpgrade::seen, -1);
  }
  first->Upgrade(nullptr);
  EXPECT_EQ(VOQToyUpgrade::seen, -1);
}

TEST_F(Updates, ConfigurationDataRecordsTheCurrentLevel) {
  VOQISpecObject_var f = Make("ToyPlain");
  int level = -1;
  EXPECT_EQ(VOQMfAlgoConfigServices::GetConfigurationLevel(f, level), E_FAIL);
  EXPECT_EQ(level, -1);
  EXPECT_EQ(VOQMfAlgoConfigServices::CreateConfigurationData(f), S_OK);
  EXPECT_EQ(VOQMfAlgoConfigServices::GetConfigurationLevel(f, level), S_OK);
  EXPECT_EQ(level, VOQMfAlgoConfigServices::CurrentLevel);
  EXPECT_EQ(VOQMfAlgoConfigServices::CreateConfigurationData(nullptr), E_FAIL);
  VOQISpecObject_var g = Make("ToyPlain");
  {
    VOQFaultGuard fail("VOQMfAlgoConfigServices::CreateConfigurationData");
    EXPECT_EQ(VOQMfAlgoConfigServices::CreateConfigurationData(g), E_FAIL);
  }
  EXPECT_EQ(VOQMfAlgoConfigServices::GetConfigurationLevel(g, level), E_FAIL);
  VOQMmUpgradeAdapter adapter;
  EXPECT_EQ(adapter.UpgradeAlgorithmConfiguration(g), S_OK);
  EXPECT_EQ(g->GetConfigurationLevel(), VOQMfAlgoConfigServices::CurrentLevel);
}

TEST_F(Updates, TheSoftwareConfigurationIsOfTheFeaturesLevel) {
  VOQISpecObject_var f = Make("ToyPlain");
  VOQSoftwareConfiguration* configuration = nullptr;
  int level = -1;
  ASSERT_EQ(VOQMfAlgoConfigServices::GetConfiguration(f, configuration, level), S_OK);
  EXPECT_EQ(level, VOQMfAlgoConfigServices::CurrentLevel) << "no data yet: the current level";
  EXPECT_EQ(configuration->GetLevel(), level);
  delete configuration;
  f->SetConfigurationLevel(3);
  ASSERT_EQ(VOQMfAlgoConfigServices::GetConfiguration(f, configuration, level), S_OK);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(configuration->GetLevel(), 3);
  delete configuration;
  level = -1;
  EXPECT_EQ(VOQMfAlgoConfigServices::GetConfiguration(nullptr, configuration, level), E_FAIL);
  EXPECT_EQ(configuration, nullptr);
  EXPECT_EQ(level, -1);
  VOQFaultGuard fail("VOQMfAlgoConfigServices::GetConfiguration");
  EXPECT_EQ(VOQMfAlgoConfigServices::GetConfiguration(f, configuration, level), E_FAIL);
  EXPECT_EQ(configuration, nullptr);
}

TEST(FeatureAdapters, VisibleChildrenFollowTheirFeatureAndVisuChildrenAreNone) {
  VOQGmoSpecVisibleChildAdapter visible;
  int status = -1;
  EXPECT_EQ(visible.VisibilityChildStatus(1, nullptr, &status), S_OK);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(visible.VisibilityChildStatus(0, nullptr, &status), S_OK);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(visible.VisibilityChildStatus(1, nullptr, nullptr), E_FAIL);

  VOQExtIVisuChildren visu;
  auto* children = new VOQListValVOQBaseUnknown_var;
  VOQListValVOQBaseUnknown_var* second = nullptr;
  EXPECT_EQ(visu.GetChildrenToVisualize(&children, &second), S_OK);
  EXPECT_EQ(children, nullptr) << "a list already there is deleted";
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(visu.GetChildrenToVisualize(nullptr, &second), E_FAIL);
  EXPECT_EQ(visu.GetChildrenToVisualizeUnderMyRep(&children), S_OK);
  EXPECT_EQ(visu.GetChildrenToVisualizeUnderMyRep(nullptr), E_FAIL);
}

}  // namespace
