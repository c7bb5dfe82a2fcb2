// The progress callback of a watershed feature: the step count its modes give, the
// percentages it reports to the observers and when, its texts, and the interrupt request.
#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

#include "VOQITrnWatershedObservable.h"
#include "VOQMsgCatalog.h"
#include "VOQWatershedFixture.h"
#include "VOQWatershedObserver.h"

namespace {

using Weights = std::unordered_map<std::string, std::int64_t>;

// Plays the part of the operators: the tests call BeginStep, StartSubStep and Progress on the
// feature's callback and read what an observer heard. A step is an equal share of 100 %, its
// weights divide that share among the sub-steps, and Progress gives the fraction done of the
// current sub-step. The step count comes from the modes on the feature, so these are set before
// Start.
class VOQTrnWatershedFtrCallBackTest : public VOQWatershedFixture {
 protected:
  // The base comes first because it makes the feature to which the observer is added.
  void SetUp() override {
    VOQWatershedFixture::SetUp();
    observer_ = VOQWatershedObserver::Make();
    VOQITrnWatershedObservable_var(feature_)->AddObserver(observer_);
  }
  // The reverse order of SetUp: the observer leaves the feature before its reference is given up
  // and before the base takes the feature down.
  void TearDown() override {
    VOQITrnWatershedObservable_var(feature_)->RemoveObserver(observer_);
    observer_->Release();
    VOQWatershedFixture::TearDown();
  }
  // The feature's callback made afresh for a new computation.
  VOQPolyOperatorCallback* Start() {
    VOQTrnWatershedFtrCallBack* callback = nullptr;
    EXPECT_EQ(watershed_->GetCallBack(callback), S_OK);
    // Forgets what earlier computations reported, so Reported covers this one alone.
    observer_->heard.clear();
    return AsOperatorCallback(callback);
  }
  // The percentages reported since the computation started.
  std::vector<double> Reported() const {
    std::vector<double> p;
    for (const auto& h : observer_->heard) p.push_back(h.percentage);
    return p;
  }
  VOQWatershedObserver* observer_ = nullptr;
};

// The counts add up over the bits: 0x48 is two steps for the slopes and one for the catchments, so
// its first step ends at 100 / 3 percent. Modes 0x01 and 0x80 still count one step, which keeps
// the share defined.
TEST_F(VOQTrnWatershedFtrCallBackTest, TheModesOfTheFeatureGiveTheStepCount) {
  struct Case {
    unsigned short mode;
    unsigned char extended;
    int steps;
  } cases[] = {{0x01, 1, 1}, {0x02, 0, 2}, {0x06, 1, 3}, {0xFE, 1, 9}, {0x80, 1, 1}, {0x48, 0, 3}};
  for (const Case& c : cases) {
    watershed_->SetDisplayMode(c.mode);
    watershed_->SetExtendedMode(c.extended);
    VOQPolyOperatorCallback* callback = Start();
    // The whole of the first step is 100 / steps percent of the computation.
    callback->BeginStep("step", Weights{{"one", 1}});
    callback->StartSubStep("owner", "one");
    callback->Progress(1.0, "");
    // Stops here if nothing was reported, because the next line indexes the first value.
    ASSERT_EQ(Reported().size(), 1u) << c.mode;
    EXPECT_DOUBLE_EQ(Reported()[0], 100.0 / c.steps) << "mode 0x" << std::hex << c.mode;
  }
}

TEST_F(VOQTrnWatershedFtrCallBackTest, OnlyGrowthsAboveTheThresholdAreReported) {
  VOQPolyOperatorCallback* callback = Start();
  callback->BeginStep("step", Weights{{"one", 1}});
  callback->StartSubStep("owner", "one");
  // With one step and one weight the percentage is 100 times the fraction. The last value is only
  // 0.05 above the 20 already reported.
  for (double f : {0.0, 0.05, 0.2, 0.2005}) callback->Progress(f, "");
  EXPECT_EQ(Reported(), (std::vector<double>{5.0, 20.0})) << "0 and 20.05 are no growth above 0.1";
}

TEST_F(VOQTrnWatershedFtrCallBackTest, StepsAndSubStepsMakeOnePercentageOfTheWhole) {
  watershed_->SetDisplayMode(0x18);  // slopes and segmentation: 4 steps
  VOQPolyOperatorCallback* callback = Start();
  callback->Progress(0.5, "");
  EXPECT_TRUE(Reported().empty()) << "nothing before the first step";
  callback->BeginStep("first", Weights{});
  callback->Progress(0.5, "");
  EXPECT_TRUE(Reported().empty()) << "a step without weights reports nothing";
  callback->BeginStep("second", Weights{{"a", 1}, {"b", 1}});
  callback->Progress(0.5, "");  // before its first sub-step: counted as the first
  callback->StartSubStep("owner", "a");
  callback->StartSubStep("owner", "b");
  callback->Progress(0.5, "");
  // Each of the 4 steps is worth 25 % and the second starts at 25. Its two equal weights get 12.5
  // each: half of "a" is 25 + 6.25 = 31.25, half of "b" is 37.5 + 6.25 = 43.75. The step without
  // weights still used up its 25 %.
  EXPECT_EQ(Reported(), (std::vector<double>{31.25, 43.75}));
}

TEST_F(VOQTrnWatershedFtrCallBackTest, NoPercentageAboveAHundredIsReported) {
  VOQPolyOperatorCallback* callback = Start();  // one step
  // The mode counts a single step, so the second and third begin where the computation should
  // already have ended.
  for (int step = 0; step < 3; ++step) {
    callback->BeginStep("step", Weights{{"one", 1}});
    callback->StartSubStep("owner", "one");
    callback->Progress(0.5, "");
    callback->Progress(1.0, "");
  }
  std::vector<double> reported = Reported();
  ASSERT_FALSE(reported.empty());
  for (double p : reported) EXPECT_LE(p, 100.0);
  // Six calls give four reports, and 100 comes more than once: an observer may not rely on
  // strictly growing values.
  EXPECT_EQ(reported, (std::vector<double>{50.0, 100.0, 100.0, 100.0}));
}

TEST_F(VOQTrnWatershedFtrCallBackTest, TheTextNamesTheBasinsOfTheReportOrAnyOtherComputation) {
  // The special text needs both the owner and the sub-step to match. The second case changes only
  // the owner, the third only the sub-step, and both fall back to the general text.
  struct Case {
    const char* owner;
    const char* subStep;
    const char* key;
  } cases[] = {
      {"VOQTrnWatershedFtrBuild", "XMLExport.BasinsExport", "VOQTrnWatershedFtrBuild.Function.XMLExport.BasinsExport"},
      {"VOQPolyWatershedSegmentationOperator", "XMLExport.BasinsExport", "Other.Computation"},
      {"VOQTrnWatershedFtrBuild", "VisuSlopes", "Other.Computation"},
  };
  for (const Case& c : cases) {
    VOQPolyOperatorCallback* callback = Start();
    callback->BeginStep("step", Weights{{"one", 1}});
    callback->StartSubStep(c.owner, c.subStep);
    callback->Progress(0.5, "");
    ASSERT_EQ(observer_->heard.size(), 1u);
    const std::string expected = VOQMsgCatalog::BuildMessage("VOQTrnWatershedFtr", c.key).str();
    // Without this check a key missing from the catalog could give two empty texts that agree.
    EXPECT_FALSE(expected.empty()) << "the catalog has " << c.key;
    EXPECT_EQ(observer_->heard[0].text, expected) << c.owner << " " << c.subStep;
  }
}

TEST_F(VOQTrnWatershedFtrCallBackTest, AfterAnInterruptNothingIsReportedUntilTheNextComputation) {
  VOQPolyOperatorCallback* callback = Start();
  callback->BeginStep("step", Weights{{"one", 1}});
  callback->StartSubStep("owner", "one");
  callback->Progress(0.3, "");
  // The request goes to the feature, which passes it on to the callback the operators ask.
  watershed_->Interrupt();
  EXPECT_EQ(callback->IsInterrupted(), 1);
  // 60 is well above the last 30, so only the interruption can hold this report back.
  callback->Progress(0.6, "");
  EXPECT_EQ(Reported(), std::vector<double>{30.0});
  callback = Start();
  EXPECT_EQ(callback->IsInterrupted(), 0);
  callback->BeginStep("step", Weights{{"one", 1}});
  // No sub-step was started, so the fraction counts for the first one, as it does in any step with
  // weights.
  callback->Progress(0.6, "");
  EXPECT_EQ(Reported(), std::vector<double>{60.0});
}

TEST_F(VOQTrnWatershedFtrCallBackTest, AFeatureWithoutObservableCountsButReportsNothing) {
  // Hidden after SetUp has added the observer and before the callback is made afresh, so the
  // observer is still registered but cannot be reached.
  feature_->HideInterface(VOQITrnWatershedObservable::ClassId());
  VOQPolyOperatorCallback* callback = Start();
  callback->BeginStep("step", Weights{{"one", 1}});
  callback->Progress(0.5, "");
  EXPECT_TRUE(observer_->heard.empty());
  // TearDown removes the observer through this interface, so it has to be back by then.
  feature_->ShowInterface(VOQITrnWatershedObservable::ClassId());
}

}  // namespace
