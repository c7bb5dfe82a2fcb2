// The observable of image mappings: observers registered on a mapping made by the factory
// hear its progress, completions and failures, with the mapping's observable as the source;
// objects that are no observers are refused at registration and skipped at delivery.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQITrnImageMappingObserver.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQRegistrationKit.h"

namespace {

// These are the names under which assertions are counted, one for each source. They tell a refusal
// at registration from a skip at delivery.
constexpr const char* kObservable = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingObservable";
constexpr const char* kOperation = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingNotifyOperation";


}  // namespace

// An observer outside the module: it writes each notification it hears, with its source, and
// can stop answering the observer interface.
class VOQJournalObserver : public VOQITrnImageMappingObserver {
  VOQDeclareModuleClass(VOQJournalObserver)
 public:
  // Both pointers are plain addresses kept for comparison and hold no reference. The text may be
  // gone once the notification has returned, so it must not be read through the pointer; its words
  // are copied into the string.
  struct Heard {
    const VOQBaseUnknown* source;
    std::string what;
    const VOQUnicodeString* text;  // the text object handed over, for progress
  };
  HRESULT OnComputationDone(const VOQITrnImageMappingObservable_var& source, const eTrnImageMappingInfo& info,
                            bool flag) override {
    // The info value is written as its number, so a notification with TrnIMInfo_Coarser and false
    // reads "done 3 false".
    heard.push_back({source.get(), "done " + std::to_string(info) + (flag ? " true" : " false"), nullptr});
    // The notifier must succeed whatever an observer answers. This failure makes the tests prove
    // it, since they expect S_OK from NotifyComputationDone.
    return E_FAIL;  // not looked at
  }
  HRESULT OnProgress(const VOQITrnImageMappingObservable_var& source, int percent,
                     const VOQUnicodeString& text) override {
    heard.push_back({source.get(), "progress " + std::to_string(percent) + " " + text.str(), &text});
    return S_OK;
  }
  HRESULT OnComputationFailed(const VOQITrnImageMappingObservable_var& source) override {
    heard.push_back({source.get(), "failed", nullptr});
    return S_OK;
  }
  HRESULT QueryInterface(const IID& iid, void** out) override {
    // Only the observer interface is refused, and the output is cleared as a failed query
    // requires. Other interfaces still answer, so the object lives on while it no longer counts as
    // an observer.
    if (hidden && iid == VOQITrnImageMappingObserver::ClassId()) {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    return VOQITrnImageMappingObserver::QueryInterface(iid, out);
  }
  std::vector<Heard> heard;
  bool hidden = false;
};
// The registration belongs to the declaring macro inside the class and names the same class and
// interface, so a renaming has to touch both.
VOQModuleClass(VOQJournalObserver, VOQITrnImageMappingObserver, "VOQNull", TypeOfClass_Implementation)

namespace {

// The mapping comes from the factory, so the observable under test is the one the module attaches
// to it. The two observers are held as plain pointers and belong to the fixture.
class VOQETrnImageMappingObservableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    mapping_ = parts_.AddMapping(parts_.AddPart("EPSG:32632", {500000000.0, 5000000000.0}));
    observable_ = mapping_;
    ASSERT_TRUE(observable_) << "the module extends image mappings with their observable";
    // Each observer starts with the one reference that new gives it, which TearDown releases.
    for (int k = 0; k < 2; ++k) observers_.push_back(new VOQJournalObserver);
    // Assertions raised while the parts were being built are dropped here, so the counts in the
    // tests start from zero.
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    observable_ = nullptr;
    mapping_ = nullptr;
    for (VOQJournalObserver* o : observers_) o->Release();
    VOQAssertionRecord::Clear();
  }
  VOQJournalObserver* O(int k) { return observers_[static_cast<std::size_t>(k)]; }

  VOQImageMappingParts parts_;
  VOQITrnImageMapping_var mapping_;
  VOQITrnImageMappingObservable_var observable_;
  std::vector<VOQJournalObserver*> observers_;
};

TEST_F(VOQETrnImageMappingObservableTest, TheExtensionIsTheImageMappingsAlone) {
  EXPECT_STREQ(observable_->IsA(), "VOQETrnImageMappingObservable");
  VOQISpecObject_var terrain;
  ASSERT_EQ(mapping_->GetTerrain(terrain), S_OK);
  // The handle built from the terrain is null because the terrain does not answer the interface;
  // the extension goes with image mappings and not with their neighbours.
  EXPECT_FALSE(VOQITrnImageMappingObservable_var(terrain)) << "a terrain has none";
}

TEST_F(VOQETrnImageMappingObservableTest, WithoutObserversEveryNotificationSucceeds) {
  EXPECT_EQ(observable_->NotifyProgress(10, "x"), S_OK);
  EXPECT_EQ(observable_->NotifyComputationDone(TrnIMInfo_Done, false), S_OK);
  EXPECT_EQ(observable_->NotifyComputationFailed(), S_OK);
  // An empty list of observers is a normal state and must raise no assertion.
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());
}

TEST_F(VOQETrnImageMappingObservableTest, EachObserverHearsEachKindWithTheMappingAsSource) {
  ASSERT_EQ(observable_->AddObserver(O(0)), S_OK);
  ASSERT_EQ(observable_->AddObserver(O(1)), S_OK);
  // The text is a named object so that its address can later be compared with the one the observer
  // was given.
  const VOQUnicodeString text("Mapping the images on the terrain");
  EXPECT_EQ(observable_->NotifyProgress(37, text), S_OK);
  EXPECT_EQ(observable_->NotifyComputationDone(TrnIMInfo_Coarser, false), S_OK);
  EXPECT_EQ(observable_->NotifyComputationFailed(), S_OK);
  const std::vector<std::string> expected = {"progress 37 Mapping the images on the terrain", "done 3 false",
                                             "failed"};
  for (int k = 0; k < 2; ++k) {
    // The size is asserted first because the loop below indexes the journal, and a missing
    // notification would otherwise be read past its end.
    ASSERT_EQ(O(k)->heard.size(), expected.size()) << k;
    for (std::size_t n = 0; n < expected.size(); ++n) {
      EXPECT_EQ(O(k)->heard[n].what, expected[n]) << k;
      EXPECT_EQ(O(k)->heard[n].source, observable_.get()) << "the source is the mapping's observable";
    }
    EXPECT_NE(O(k)->heard[0].text, &text) << "the observer hears a copy of the text";
  }
  EXPECT_TRUE(VOQAssertionRecord::Reports().empty());

  EXPECT_EQ(observable_->RemoveObserver(O(0)), S_OK);
  EXPECT_EQ(observable_->RemoveObserver(O(0)), S_FALSE) << "the list's answer for a stranger";
  // The removed observer stays at its three entries, while the other goes from three to four.
  observable_->NotifyComputationFailed();
  EXPECT_EQ(O(0)->heard.size(), 3u);
  EXPECT_EQ(O(1)->heard.size(), 4u);
}

TEST_F(VOQETrnImageMappingObservableTest, WhatIsNoObserverIsRefusedAndNotReached) {
  // A terrain is no observer: refused, and the list takes no reference on it.
  VOQISpecObject_var terrain;
  ASSERT_EQ(mapping_->GetTerrain(terrain), S_OK);
  // Release returns the number of references left, so adding one and releasing it reads the count
  // without changing it. The same pair below shows that the refused registration kept none.
  terrain->AddRef();
  const ULONG references = terrain->Release();
  EXPECT_EQ(observable_->AddObserver(terrain), E_UNEXPECTED);
  EXPECT_EQ(observable_->AddObserver(nullptr), E_UNEXPECTED);
  // The terrain and the null each raise one assertion, which makes two.
  EXPECT_EQ(VOQAssertionCount(kObservable), 2);
  terrain->AddRef();
  EXPECT_EQ(terrain->Release(), references);

  // An observer that stops being one is skipped at delivery; the others still hear.
  ASSERT_EQ(observable_->AddObserver(O(0)), S_OK);
  ASSERT_EQ(observable_->AddObserver(O(1)), S_OK);
  // The observer is hidden after it was registered, because AddObserver would refuse one that does
  // not answer the interface.
  O(0)->hidden = true;
  EXPECT_EQ(observable_->NotifyComputationDone(TrnIMInfo_MergeFailed, false), S_OK);
  EXPECT_TRUE(O(0)->heard.empty());
  ASSERT_EQ(O(1)->heard.size(), 1u);
  EXPECT_EQ(O(1)->heard[0].what, "done 2 false");
  // The single skipped delivery raises one assertion under the notify operation. The notification
  // itself still succeeded, so a skip is reported but does not fail the sender.
  EXPECT_EQ(VOQAssertionCount(kOperation), 1);
}

TEST_F(VOQETrnImageMappingObservableTest, AnObserverOfTwoMappingsTellsThemApart) {
  VOQITrnImageMappingObservable_var other = parts_.AddMapping(parts_.AddPart("EPSG:32633", {1.0, 2.0}));
  ASSERT_TRUE(other);
  ASSERT_NE(other.get(), observable_.get());
  ASSERT_EQ(observable_->AddObserver(O(0)), S_OK);
  ASSERT_EQ(other->AddObserver(O(0)), S_OK);
  // One observer is registered with both mappings, so the source is what tells the two
  // notifications apart. Each mapping must reach it with its own observable.
  observable_->NotifyProgress(10, "first");
  other->NotifyProgress(20, "second");
  ASSERT_EQ(O(0)->heard.size(), 2u);
  EXPECT_EQ(O(0)->heard[0].source, observable_.get());
  EXPECT_EQ(O(0)->heard[1].source, other.get());
  EXPECT_EQ(O(0)->heard[1].what, "progress 20 second");
  other = nullptr;
}

}  // namespace
