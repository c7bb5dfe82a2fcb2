// The image mapping's terrain and image quality, as the terrain factory sets them on a new
// image-mapping extension.
#include <gtest/gtest.h>

#include <string>

#include "VOQAssert.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQISpecAttrAccess.h"
#include "VOQITrnImageMapping.h"
#include "VOQLandShaperExport.h"

namespace {

// Sets the quality and the terrain through the mapping interface, then reads the attributes back
// through attribute access on the same extension, so the tests see what was stored and not just
// what the setter answered. SetUp makes a document, a terrain feature and the extension for each
// test and clears the assertion record last. The tests tell two kinds of failure apart: a value
// out of range or a missing interface is reported, while a failing store only shows in the status.
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";

class VOQTrnImageMappingImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program reaches the module through interfaces only; asking its marker keeps the
    // module loaded in the program, as the host has it.
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    document_ = VOQDocument::Create();
    terrain_ = document_->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    ASSERT_EQ(terrain_->AddFeatureExtension("`TrnImageMapping`@`Dunmere.feat`", extension_), S_OK);
    mapping_ = extension_.get();
    ASSERT_TRUE(mapping_) << "the module implements the image mapping on the extension";
    VOQAssertionRecord::Clear();
  }
  // The handles go before the document they came from is released.
  void TearDown() override {
    mapping_ = nullptr;
    extension_ = nullptr;
    terrain_ = nullptr;
    document_->Release();
    VOQAssertionRecord::Clear();
  }

  // The stored value of an attribute of the extension; -1 while unvalued.
  int StoredQuality() {
    // The interface is asked for at each call and not kept from SetUp, so this helper works only
    // while the extension shows it.
    VOQISpecAttrAccess_var access = extension_.get();
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("ImageQuality"));
    // -1 lies outside the accepted range of 1 to 100, so it cannot be mistaken for a stored
    // quality.
    return access->IsValuated(key) ? access->GetInteger(key) : -1;
  }
  VOQISpecObject_var StoredTerrain() {
    VOQISpecAttrAccess_var access = extension_.get();
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Terrain"));
    return access->GetSpecObject(key);
  }
  static int ReportsFromHere() {
    int n = 0;
    for (const VOQAssertionReport& r : VOQAssertionRecord::Reports()) n += r.file == kSource;
    return n;
  }

  VOQDocument* document_ = nullptr;
  VOQISpecObject_var terrain_, extension_;
  VOQITrnImageMapping_var mapping_;
};

TEST_F(VOQTrnImageMappingImplTest, ImageQualityIsStoredWithinOneToOneHundredOnly) {
  struct Case {
    int quality;
    HRESULT result;
    int stored;  // after the call; the previous value 40 is kept when refused
    const char* why;
  };
  const Case cases[] = {
      {1, S_OK, 1, "lowest percentage"},
      {100, S_OK, 100, "full resolution, the factory's value"},
      {0, E_UNEXPECTED, 40, "below the range"},
      {101, E_UNEXPECTED, 40, "above the range"},
      {-100, E_UNEXPECTED, 40, "negative"},
  };
  for (const Case& c : cases) {
    // Set anew in each pass, so a refused value is seen to leave 40. Without it the case of 0
    // would find the 100 stored by the case before.
    ASSERT_EQ(mapping_->SetImageQuality(40), S_OK);
    // Cleared after the preparing call, so the count below belongs to the tested call alone.
    VOQAssertionRecord::Clear();
    EXPECT_EQ(mapping_->SetImageQuality(c.quality), c.result) << c.why;
    EXPECT_EQ(StoredQuality(), c.stored) << c.why;
    EXPECT_EQ(ReportsFromHere(), c.result == S_OK ? 0 : 1) << c.why;
  }
}

TEST_F(VOQTrnImageMappingImplTest, ImageQualityAnswersTheStoresFailure) {
  // 70 is within the range, so the call gets as far as the store and fails there. No quality was
  // set before, hence the attribute stays unvalued.
  VOQFaultGuard fault("VOQCldFeatAttrManager::SetInteger");
  EXPECT_EQ(mapping_->SetImageQuality(70), E_FAIL);
  EXPECT_EQ(StoredQuality(), -1);
  EXPECT_EQ(ReportsFromHere(), 0) << "the attribute was there; only the store failed";
}

TEST_F(VOQTrnImageMappingImplTest, TheTerrainIsStoredAndANullHandleEmptiesIt) {
  EXPECT_FALSE(StoredTerrain());
  EXPECT_EQ(mapping_->SetTerrain(terrain_), S_OK);
  EXPECT_EQ(StoredTerrain().get(), terrain_.get());
  // An empty handle is a valid argument that clears the attribute: S_OK and no report.
  EXPECT_EQ(mapping_->SetTerrain(VOQISpecObject_var()), S_OK);
  EXPECT_FALSE(StoredTerrain());
  EXPECT_EQ(ReportsFromHere(), 0);
}

TEST_F(VOQTrnImageMappingImplTest, WithoutAttributeAccessNothingIsStoredAndEachCallReports) {
  // Both values passed below would be accepted otherwise, so the failures come from the hidden
  // interface alone. The record is not cleared in between, which is why the second count is 2.
  extension_->HideInterface(VOQISpecAttrAccess::ClassId());
  EXPECT_EQ(mapping_->SetTerrain(terrain_), E_FAIL);
  EXPECT_EQ(ReportsFromHere(), 1);
  EXPECT_EQ(mapping_->SetImageQuality(100), E_FAIL);
  EXPECT_EQ(ReportsFromHere(), 2);
  // Shown again first, because StoredTerrain() and StoredQuality() read through this same
  // interface.
  extension_->ShowInterface(VOQISpecAttrAccess::ClassId());
  EXPECT_FALSE(StoredTerrain());
  EXPECT_EQ(StoredQuality(), -1);
}

}  // namespace
