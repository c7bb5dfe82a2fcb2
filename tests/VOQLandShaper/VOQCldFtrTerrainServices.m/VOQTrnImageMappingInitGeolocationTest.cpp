// Image corners brought into the CRS of a part geolocated in EPSG:32632, and the PLM
// reference whose geolocation governs a mapping.
#include <gtest/gtest.h>

#include <string>

#include "VOQAssertionCount.h"
#include "VOQFaultPoints.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQISpecAttrAccess.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQMsgCatalog.h"
#include "VOQOgrConversion.h"
#include "VOQTraceCapture.h"
#include "VOQTrnImageMappingServices.h"

namespace {

using S = VOQTrnImageMappingServices;

// The name under which the tested services file their assertions, written without an extension.
constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingServices";

// Counts since the last Clear, so a test that checks several cases has to clear the record between
// them.
int Reports() { return VOQAssertionCount(kSource); }

// Takes the expected text from the message catalogue by its key, so the tests do not depend on the
// wording.
std::string Text(const char* key) { return VOQMsgCatalog::BuildMessage("VOQTrnImageMappingUICmd", key).str(); }

int Occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  // Goes on one character after a match, so overlapping matches count too: "aa" occurs twice in
  // "aaa".
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Millimetres of UTM 33 into millimetres of UTM 32, by OGR in metres.
void Utm33To32(double& x, double& y) {
  // OGR works in metres here: 300000000 mm goes in as 300000 m. Both arguments are overwritten
  // with the result.
  x /= 1000.0, y /= 1000.0;
  VOQOgrConvert("EPSG:32633", "EPSG:32632", x, y);
  x *= 1000.0, y *= 1000.0;
}

// Gives a test a mapping without images in a part geolocated in EPSG:32632; the images added by a
// test decide what InitGeolocation has to convert.
class VOQTrnImageMappingInitGeolocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    part_ = parts_.AddPart("EPSG:32632", {500000000.0, 5000000000.0});
    mapping_ = parts_.AddMapping(part_);
    ASSERT_TRUE(mapping_);
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    mapping_ = nullptr;
    VOQAssertionRecord::Clear();
  }
  // Sums up image i, counted from 1, as one string such as "EPSG:32632 1.000000 2.000000 3.000000
  // 4.000000", so that one comparison shows whether the CRS or a corner changed.
  std::string Image(int i) {
    VOQUnicodeString crs;
    double c[4] = {0, 0, 0, 0};
    mapping_->GetFileCRSIdentifier(i, crs);
    mapping_->GetUpperLeftX(i, c[0]);
    mapping_->GetUpperLeftY(i, c[1]);
    mapping_->GetLowerRightX(i, c[2]);
    mapping_->GetLowerRightY(i, c[3]);
    std::string s = crs.str();
    for (double v : c) s += " " + std::to_string(v);
    return s;
  }
  // Runs InitGeolocation, keeping what it wrote to the host's debug stream.
  HRESULT Init(VOQUnicodeString& message, int mode, std::string& printed) {
    // Captures while it is in scope, so the call has to come after it and the text must be read
    // before the function returns.
    VOQTraceCapture trace;
    const HRESULT hr = S::InitGeolocation(mapping_, message, mode);
    printed = trace.Text();
    return hr;
  }

  VOQImageMappingParts parts_;
  VOQDocument* part_ = nullptr;
  VOQITrnImageMapping_var mapping_;
};

TEST_F(VOQTrnImageMappingInitGeolocationTest, WithoutImagesThereIsNothingToDo) {
  VOQUnicodeString message("stale");
  std::string printed;
  // No images gives S_FALSE, which is still a success code, and the stale message is emptied all
  // the same.
  EXPECT_EQ(Init(message, 0, printed), S_FALSE);
  EXPECT_EQ(message, "");
  EXPECT_EQ(printed, "");
  VOQITrnImageMapping_var none;
  EXPECT_EQ(S::InitGeolocation(none, message, 0), E_UNEXPECTED);
  EXPECT_EQ(Reports(), 1);
}

TEST_F(VOQTrnImageMappingInitGeolocationTest, AnImageOfAnotherZoneLandsWhereOGRPutsItAndASecondRunConvertsNothing) {
  // Corners in millimetres of UTM 33, and one image in the mapping's CRS already.
  parts_.AddImage(mapping_, "EPSG:32633", 300000000.0, 5010000000.0, 310000000.0, 5000000000.0);
  parts_.AddImage(mapping_, "EPSG:32632", 1.0, 2.0, 3.0, 4.0);
  double ulx = 300000000.0, uly = 5010000000.0, lrx = 310000000.0, lry = 5000000000.0;
  // Converts the expected corners in place, giving figures that do not come from the tested
  // service.
  Utm33To32(ulx, uly);
  Utm33To32(lrx, lry);

  VOQUnicodeString message("stale");
  std::string printed;
  EXPECT_EQ(Init(message, 0, printed), S_OK);
  EXPECT_EQ(message, "");
  EXPECT_EQ(printed, "CRS_IS_CONVERTED") << "once, for the image that needed it";
  double c[4] = {0, 0, 0, 0};
  mapping_->GetUpperLeftX(1, c[0]);
  mapping_->GetUpperLeftY(1, c[1]);
  mapping_->GetLowerRightX(1, c[2]);
  mapping_->GetLowerRightY(1, c[3]);
  EXPECT_NEAR(c[0], ulx, 1e-3);
  EXPECT_NEAR(c[1], uly, 1e-3);
  EXPECT_NEAR(c[2], lrx, 1e-3);
  EXPECT_NEAR(c[3], lry, 1e-3);
  const std::string first = Image(1), second = Image(2);
  // Eleven characters take in the space after the code, so a longer code beginning with the same
  // digits would not match.
  EXPECT_EQ(first.substr(0, 11), "EPSG:32632 ") << "the image now has the mapping's CRS";
  EXPECT_EQ(second, "EPSG:32632 1.000000 2.000000 3.000000 4.000000");

  // The first run stored the new CRS together with the converted corners. Without that, this run
  // would convert them a second time and move the image.
  EXPECT_EQ(Init(message, 0, printed), S_OK);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(Image(1), first);
  EXPECT_EQ(Image(2), second);
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingInitGeolocationTest, TheLoopStopsAtTheFirstImageThatCannotBeConverted) {
  struct Case {
    const char* why;
    const char* crs;
    double corners[4];
    std::string message;
  } cases[] = {
      {"an unknown CRS", "EPSG:999999", {1.0, 2.0, 3.0, 4.0}, Text("InitGeolocationError")},
      {"corners off the globe", "EPSG:4326", {9.0, 95.0, 10.0, 94.0}, Text("CRSConversionKeyMsgError")},
  };
  for (const Case& c : cases) {
    // A fresh mapping for each row, since images add up on a mapping and the indexes 1 to 3 must
    // mean this row's images.
    mapping_ = parts_.AddMapping(part_);
    parts_.AddImage(mapping_, "EPSG:32633", 300000000.0, 5010000000.0, 310000000.0, 5000000000.0);
    parts_.AddImage(mapping_, c.crs, c.corners[0], c.corners[1], c.corners[2], c.corners[3]);
    parts_.AddImage(mapping_, "EPSG:32633", 300000000.0, 5010000000.0, 310000000.0, 5000000000.0);
    const std::string unconverted = Image(2), last = Image(3);
    VOQAssertionRecord::Clear();
    VOQUnicodeString message;
    std::string printed;
    // The result is S_OK although an image failed, so a caller has to check that the message is
    // empty to know that it worked.
    EXPECT_EQ(Init(message, 0, printed), S_OK) << c.why << ": the message tells";
    EXPECT_EQ(message.str(), c.message) << c.why;
    // Printed for image 1 and again for image 2, whose conversion fails: the text marks an attempt
    // and does not prove a converted image.
    EXPECT_EQ(Occurrences(printed, "CRS_IS_CONVERTED"), 2) << c.why;
    EXPECT_EQ(Image(1).substr(0, 11), "EPSG:32632 ") << c.why << ": the image before stays converted";
    EXPECT_EQ(Image(2), unconverted) << c.why;
    EXPECT_EQ(Image(3), last) << c.why << ": the loop stopped";
    EXPECT_EQ(Reports(), 1) << c.why;
  }
}

TEST_F(VOQTrnImageMappingInitGeolocationTest, AnotherModeReadsButConvertsNothing) {
  parts_.AddImage(mapping_, "EPSG:32633", 300000000.0, 5010000000.0, 310000000.0, 5000000000.0);
  const std::string before = Image(1);
  VOQUnicodeString message;
  std::string printed;
  // The image is in another zone and would be converted in mode 0; mode 1 succeeds and leaves it
  // as it is.
  EXPECT_EQ(Init(message, 1, printed), S_OK);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(Image(1), before);
  VOQFaultGuard noServices("VOQGetGLServices");
  // Missing services are an error code, unlike an image that cannot be converted, which is told
  // through the message.
  EXPECT_EQ(Init(message, 0, printed), E_UNEXPECTED);
}

TEST_F(VOQTrnImageMappingInitGeolocationTest, TheReferenceOfTheGeolocationFollowsLinksAndImports) {
  VOQBaseUnknown_var reference;
  EXPECT_EQ(S::GetNavRefForGL(mapping_, reference), S_OK);
  EXPECT_EQ(reference.get(), VOQImageMappingParts::ReferenceOf(part_).get()) << "the part's own";

  VOQDocument* other = parts_.AddPart("EPSG:32633", {1.0, 2.0});
  VOQITrnImageMapping_var linked = parts_.AddMapping(other);
  // From here on the linked mapping's part answers for mapping_, ahead of the part that mapping_
  // lives in.
  ASSERT_EQ(mapping_->SetLinkedImageMapping(VOQISpecObject_var(linked)), S_OK);
  EXPECT_EQ(S::GetNavRefForGL(mapping_, reference), S_OK);
  EXPECT_EQ(reference.get(), VOQImageMappingParts::ReferenceOf(other).get()) << "the linked mapping's";

  VOQITrnImageMapping_var imported = parts_.AddMapping(part_, "MechanicalImport", "VOQMechanicalModeler.feat");
  VOQISpecObject_var terrain;
  imported->GetTerrain(terrain);
  // The mapping lives in part_ but its terrain is an import from the other part, and the reference
  // of that import wins.
  VOQIMechanicalImportInternal_var(terrain)->SetImportedReference(VOQImageMappingParts::ReferenceOf(other));
  EXPECT_EQ(S::GetNavRefForGL(imported, reference), S_OK);
  EXPECT_EQ(reference.get(), VOQImageMappingParts::ReferenceOf(other).get()) << "the imported part's";
  EXPECT_EQ(Reports(), 0);

  // A cycle stored behind the checks of SetLinkedImageMapping: the mapping met again answers.
  VOQISpecAttrAccess_var access = linked;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey("LinkedImageMapping"));
  // Written straight into the attribute, so that mapping_ links to linked and linked back to
  // mapping_. The search must still end, with the other part's reference and one report.
  ASSERT_EQ(access->SetSpecObject(key, VOQISpecObject_var(mapping_)), S_OK);
  EXPECT_EQ(S::GetNavRefForGL(mapping_, reference), S_OK);
  EXPECT_EQ(reference.get(), VOQImageMappingParts::ReferenceOf(other).get());
  EXPECT_EQ(Reports(), 1);

  // Set to a real reference first, so that the null check below proves the call cleared it even
  // though it failed.
  reference = VOQImageMappingParts::ReferenceOf(part_);
  EXPECT_EQ(S::GetNavRefForGL(nullptr, reference), E_UNEXPECTED);
  EXPECT_FALSE(reference) << "the reference starts null";
}

}  // namespace
