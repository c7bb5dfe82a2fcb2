// The watershed observable: who may observe, what each notification carries to every
// observer, and what happens without observers.
#include <gtest/gtest.h>

#include "VOQITrnWatershedObservable.h"
#include "VOQWatershedFixture.h"
#include "VOQWatershedObserver.h"

namespace {

constexpr const char* kObservable = "VOQETrnWatershedObservable";

// Two observers are registered for each test, so a notification that stopped after the first one
// would show on the second.
class VOQETrnWatershedObservableTest : public VOQWatershedFixture {
 protected:
  void SetUp() override {
    // The base fixture sets up feature_, so its SetUp has to come before the observable is taken
    // from it.
    VOQWatershedFixture::SetUp();
    observable_ = feature_;
    ASSERT_TRUE(observable_);
    for (auto*& o : observers_) {
      o = VOQWatershedObserver::Make();
      ASSERT_EQ(observable_->AddObserver(o), S_OK);
    }
  }
  void TearDown() override {
    // The result of RemoveObserver is not checked, because a test may already have removed an
    // observer and a second removal gives S_FALSE. Release then drops the reference that the test
    // kept from Make.
    for (auto* o : observers_) {
      observable_->RemoveObserver(o);
      o->Release();
    }
    observable_ = nullptr;
    VOQWatershedFixture::TearDown();
  }
  VOQITrnWatershedObservable_var observable_;
  VOQWatershedObserver* observers_[2] = {nullptr, nullptr};
};

TEST_F(VOQETrnWatershedObservableTest, EveryObserverHearsEachNotificationWithItsValues) {
  observers_[0]->answer = E_FAIL;  // an observer's failure stops nobody
  EXPECT_EQ(observable_->NotifyProgress(42.5, "Computing"), S_OK);
  EXPECT_EQ(observable_->NotifyComputationDone(Watershed_Type_XMLExport, false), S_OK);
  EXPECT_EQ(observable_->NotifyComputationDone(WatershedType_Undefined, true), S_OK);
  EXPECT_EQ(observable_->NotifyComputationFailed(Watershed_Type_Segmentation), S_OK);
  EXPECT_EQ(observable_->NotifyBeforeWaterDrops(), S_OK);
  EXPECT_EQ(observable_->NotifyEmptyResult(), S_OK);
  for (auto* o : observers_) {
    // The assertion guards the indexing below: with fewer than six entries, heard[i] would read
    // past the end.
    ASSERT_EQ(o->heard.size(), 6u);
    // Where a notification does not carry a value, the table expects the filler: -1 for the
    // percentage, an empty text, type 0 and false. A real type arrives as its number, so XMLExport
    // is 9 and Segmentation is 5.
    struct Expected {
      const char* what;
      double percentage;
      const char* text;
      int type;
      bool interrupted;
    } expected[] = {{"progress", 42.5, "Computing", 0, false},
                    {"done", -1, "", 9, false},
                    {"done", -1, "", 0, true},
                    {"failed", -1, "", 5, false},
                    {"before water drops", -1, "", 0, false},
                    {"empty result", -1, "", 0, false}};
    for (std::size_t i = 0; i < 6; ++i) {
      const auto& h = o->heard[i];
      EXPECT_EQ(h.what, expected[i].what);
      EXPECT_EQ(h.source, observable_.get()) << "the feature's own observable: " << h.what;
      EXPECT_EQ(h.percentage, expected[i].percentage) << h.what;
      EXPECT_EQ(h.text, expected[i].text) << h.what;
      EXPECT_EQ(h.type, expected[i].type) << h.what;
      EXPECT_EQ(h.interrupted, expected[i].interrupted) << h.what;
    }
  }
}

TEST_F(VOQETrnWatershedObservableTest, AFailureOfNoKindReachesNobody) {
  // Undefined is refused only for a failure; NotifyComputationDone accepts it in the test above.
  EXPECT_EQ(observable_->NotifyComputationFailed(WatershedType_Undefined), E_UNEXPECTED);
  EXPECT_EQ(Reports(kObservable), 1);
  for (auto* o : observers_) EXPECT_TRUE(o->heard.empty());
}

TEST_F(VOQETrnWatershedObservableTest, AnObjectThatIsNoObserverIsRefused) {
  VOQISpecObject_var other = Make("TrnSurface", "VeltrixPhase2.feat");
  EXPECT_EQ(observable_->AddObserver(other.get()), E_UNEXPECTED);
  EXPECT_EQ(Reports(kObservable), 1);
  EXPECT_EQ(observable_->RemoveObserver(other.get()), S_FALSE) << "it was never registered";
  // The count of reports would rise if the refused object had stayed in the list and been called.
  observable_->NotifyEmptyResult();
  EXPECT_EQ(Reports(kObservable), 1) << "nothing was delivered to it";
}

TEST_F(VOQETrnWatershedObservableTest, ARemovedObserverHearsNothingMoreAndNoObserverIsNoFault) {
  EXPECT_EQ(observable_->RemoveObserver(observers_[0]), S_OK);
  EXPECT_EQ(observable_->RemoveObserver(observers_[0]), S_FALSE);
  observable_->NotifyBeforeWaterDrops();
  // The removed observer can still be read, since the test holds its own reference until TearDown.
  EXPECT_TRUE(observers_[0]->heard.empty());
  EXPECT_EQ(observers_[1]->heard.size(), 1u);
  observable_->RemoveObserver(observers_[1]);
  // All five calls run while the list is built, before the first result is compared. With nobody
  // registered, each must still give S_OK.
  for (HRESULT hr : {observable_->NotifyBeforeWaterDrops(), observable_->NotifyProgress(1.0, ""),
                     observable_->NotifyComputationDone(WatershedType_Slope, false),
                     observable_->NotifyComputationFailed(WatershedType_Ridge), observable_->NotifyEmptyResult()})
    EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(observers_[1]->heard.size(), 1u);
}

}  // namespace
