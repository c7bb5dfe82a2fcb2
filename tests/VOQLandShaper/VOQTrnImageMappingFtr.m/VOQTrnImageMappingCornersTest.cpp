// The corners of an image mapping's images: their parameters' titles and display formats,
// the migration of legacy corner lists, and the copy of one mapping into another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQAssertionCount.h"
#include "VOQComCmp.h"
#include "VOQISpecAttrAccess.h"
#include "VOQImageMappingParts.h"
#include "VOQLandShaperExport.h"
#include "VOQMsgCatalog.h"

namespace {

// Source key that every report count in these tests is read by, so a report filed under another
// source leaves the counts unchanged.
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";

// The count adds up within a test: a check after two failing calls sees 2, not 1. SetUp clears the
// record, so each test starts from zero.
int Reports() { return VOQAssertionCount(kSource); }

// `i` counts from 1, like the index in the mapping's own calls. Attach takes over the reference
// that GetAttrKey returns, so the key is released with the handle.
VOQISpecObject_var ImageOf(const VOQITrnImageMapping_var& mapping, int i) {
  VOQISpecAttrAccess_var access = VOQISpecObject_var(mapping);
  VOQISpecAttrKey_var list;
  list.Attach(access->GetAttrKey("ImageInternal"));
  return access->GetSpecObject(list, i);
}

// Returns void because ASSERT_EQ can only leave a void function. A failure ends this helper and
// not the calling test, which runs on with the attribute still set.
void Unset(const VOQISpecObject_var& feature, const char* attribute) {
  VOQISpecAttrAccess_var access = feature;
  VOQISpecAttrKey_var key;
  key.Attach(access->GetAttrKey(attribute));
  ASSERT_EQ(access->UnsetAttributeValue(key), S_OK) << attribute;
}

// Adds an image of `document` to the mapping with its CRS and corners (millimetres).
int AddImage(const VOQITrnImageMapping_var& mapping, VOQPLMDmtDocument* document, const char* crs,
             const std::vector<double>& corners) {
  // EXPECT and not ASSERT, since the function returns an int. A failed add is recorded and the
  // calls below still run.
  EXPECT_EQ(mapping->AddImage(VOQIPLMDmtDocument_var(document)), S_OK);
  int i = -1;
  // The new image goes to the end and indices start at 1, so the count after the add is also its
  // index. The index is -1 if no count is written.
  mapping->GetNbImages(i, false);
  mapping->SetFileCRSIdentifier(i, crs);
  // The order is upper left x, upper left y, lower right x, lower right y. With fewer than four
  // values at() throws.
  mapping->SetUpperLeftX(i, corners.at(0));
  mapping->SetUpperLeftY(i, corners.at(1));
  mapping->SetLowerRightX(i, corners.at(2));
  mapping->SetLowerRightY(i, corners.at(3));
  return i;
}

// Reads back in the order AddImage writes. The start value -1.0 makes a getter that writes nothing
// visible, because no test here uses a negative corner.
std::vector<double> CornersOf(const VOQITrnImageMapping_var& mapping, int i) {
  std::vector<double> corners(4, -1.0);
  mapping->GetUpperLeftX(i, corners[0]);
  mapping->GetUpperLeftY(i, corners[1]);
  mapping->GetLowerRightX(i, corners[2]);
  mapping->GetLowerRightY(i, corners[3]);
  return corners;
}

// Each test gets a fresh set of parts and an empty assertion record. The tests build mappings with
// MappingIn, fill them with one of the two AddImage helpers, then check the values, the status
// codes and the number of reports together.
class VOQTrnImageMappingCornersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a module
    // that answers otherwise.
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    VOQAssertionRecord::Clear();
  }
  void TearDown() override { VOQAssertionRecord::Clear(); }

  // Every call adds a part of its own, so two mappings in one test never share a terrain.
  VOQITrnImageMapping_var MappingIn(const char* crs) {
    return parts_.AddMapping(parts_.AddPart(crs, {500000000.0, 4000000000.0}));
  }

  VOQImageMappingParts parts_;
};

// All corners are 1000 mm. That is 1 m, shown as 1.000m, or 1 / 0.3048 = 3.281 feet.
TEST_F(VOQTrnImageMappingCornersTest, CornerParametersAreTitledAfterTheFileAndShownInTheUnitOfTheirAxis) {
  const VOQUnicodeString metres = "1.000m", feet = "3.281ft";
  struct Case {
    const char* crs;
    const char* why;
    VOQUnicodeString shown;  // a corner of 1 m
  };
  const Case cases[] = {
      {"EPSG:32632", "metres (EPSG unit 9001)", metres},
      {"EPSG:2227", "US survey feet (9003)", feet},
      {"EPSG:2222", "international feet (9002): any unit but 9003 shows in metres", metres},
  };
  using Getter = HRESULT (VOQITrnImageMapping::*)(int, VOQIZvrParm_var&);
  // The string serves twice: it is the message key the title is built from and the label of a
  // failure. The member pointer lets one loop body check all four getters.
  const std::pair<const char*, Getter> corners[] = {
      {"UpperLeftX", &VOQITrnImageMapping::GetUpperLeftXParm},
      {"UpperLeftY", &VOQITrnImageMapping::GetUpperLeftYParm},
      {"LowerRightX", &VOQITrnImageMapping::GetLowerRightXParm},
      {"LowerRightY", &VOQITrnImageMapping::GetLowerRightYParm},
  };
  for (const Case& c : cases) {
    VOQITrnImageMapping_var mapping = MappingIn(c.crs);
    ASSERT_TRUE(mapping) << c.crs;
    const int i = AddImage(mapping, parts_.AddDocument("ortho.png"), c.crs, {1000.0, 1000.0, 1000.0, 1000.0});
    const VOQUnicodeString image = ImageOf(mapping, i)->GetName();
    for (const auto& [corner, get] : corners) {
      VOQIZvrParm_var parameter;
      ASSERT_EQ((mapping.get()->*get)(i, parameter), S_OK) << c.crs << " " << corner;
      ASSERT_TRUE(parameter);
      const VOQUnicodeString file = "ortho.png";
      // The full name is the image's name, a backslash, and the catalog message with the file name
      // filled in.
      EXPECT_EQ(parameter->GetName(),
                image + "\\" + VOQMsgCatalog::BuildMessage("VOQTrnImageMappingFtr", corner, &file, 1))
          << corner;
      // Must be read before the parameter is valued with 2.0 below, since the expected texts stand
      // for 1 m.
      EXPECT_EQ(parameter->Show(), c.shown) << c.why << " " << corner;
      // The parameter is the corner's own.
      ASSERT_EQ(parameter->ValuateInSI(2.0), S_OK);
      double value = 0.0;
      mapping->GetUpperLeftX(i, value);
      // The parameter takes SI units and the mapping answers in millimetres, so 2.0 comes back as
      // 2000.0.
      if (std::string(corner) == "UpperLeftX") {
        EXPECT_EQ(value, 2000.0);
      }
    }
  }
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingCornersTest, ACornerParameterIsFoundThroughALinkAndNeedsItsImage) {
  VOQITrnImageMapping_var linked = MappingIn("EPSG:2227");
  VOQITrnImageMapping_var own = MappingIn("EPSG:32632");
  AddImage(linked, parts_.AddDocument("linked.png"), "EPSG:2227", {1000.0, 0.0, 0.0, 0.0});
  ASSERT_EQ(own->SetLinkedImageMapping(VOQISpecObject_var(linked)), S_OK);
  VOQIZvrParm_var parameter;
  // `own` has no image itself, so index 1 can only be the linked mapping's. Feet prove the unit
  // comes from there: the CRS of `own` would give 1.000m.
  ASSERT_EQ(own->GetUpperLeftXParm(1, parameter), S_OK);
  EXPECT_EQ(parameter->Show(), "3.281ft") << "the linked mapping's image, in its CRS";
  EXPECT_EQ(Reports(), 0);

  // Emptied first, so that the check after the two failing calls shows they hand out nothing.
  parameter = nullptr;
  // The mapping has one image: 2 is past the end and 0 lies below the first index. Each refused
  // call files one report, which makes the 2 expected below.
  EXPECT_EQ(linked->GetLowerRightYParm(2, parameter), E_UNEXPECTED);
  EXPECT_EQ(linked->GetLowerRightYParm(0, parameter), E_UNEXPECTED);
  EXPECT_FALSE(parameter);
  EXPECT_EQ(Reports(), 2);
}

TEST_F(VOQTrnImageMappingCornersTest, AnImageWithoutDocumentKeepsItsParameterAsItIs) {
  VOQITrnImageMapping_var mapping = MappingIn("EPSG:32632");
  // This helper takes no document, so there is no file name to build a title from. The getter
  // still answers S_OK, but files one report and leaves the attribute name and the missing format
  // alone.
  const int i = VOQImageMappingParts::AddImage(mapping, "EPSG:32632", 1000.0, 0.0, 0.0, 0.0);
  VOQIZvrParm_var parameter;
  ASSERT_EQ(mapping->GetUpperLeftXParm(i, parameter), S_OK);
  EXPECT_EQ(parameter->GetName(), ImageOf(mapping, i)->GetName() + "\\UpperLeftX");
  EXPECT_FALSE(parameter->GetDisplayFormat());
  EXPECT_EQ(Reports(), 1);
}

TEST_F(VOQTrnImageMappingCornersTest, LegacyCornerListsMoveIntoTheCornersAndTheLastImageGivesTheStatus) {
  struct Image {
    VOQRawColldouble legacy;  // empty: the corners are valued instead
  };
  struct Case {
    const char* why;
    std::vector<Image> images;
    HRESULT status;
    bool migrated;
  };
  // The status is that of the last image, while the migrated flag tells whether any image moved.
  // In the second case image 1 moves and image 2 fails, giving E_FAIL with the flag set. In the
  // third, image 1 fails but image 2 has nothing to do, giving S_OK without the flag.
  const std::vector<Case> cases = {
      {"one image of four legacy values", {{{1.0, 2.0, 3.0, 4.0}}}, S_OK, true},
      {"three legacy values last", {{{1.0, 2.0, 3.0, 4.0}}, {{1.0, 2.0, 3.0}}}, E_FAIL, true},
      {"three legacy values first", {{{1.0, 2.0, 3.0}}, {{}}}, S_OK, false},
      {"valued corners only", {{{}}, {{}}}, S_OK, false},
  };
  for (const Case& c : cases) {
    VOQITrnImageMapping_var mapping = MappingIn("EPSG:32632");
    for (const Image& image : c.images) {
      const int i = VOQImageMappingParts::AddImage(mapping, "EPSG:32632", 10.0, 20.0, 30.0, 40.0);
      // An image without a legacy list keeps 10, 20, 30, 40, so a migration that touched it would
      // show.
      if (image.legacy.Size() == 0) continue;
      for (const char* corner : {"UpperLeftX", "UpperLeftY", "LowerRightX", "LowerRightY"})
        Unset(ImageOf(mapping, i), corner);
      mapping->SetListCorners(i, image.legacy);
    }
    // Building the images and their lists must not raise the flag, or the check after the
    // migration would prove nothing.
    EXPECT_FALSE(mapping->TestAndClearMigrated());
    EXPECT_EQ(mapping->MigrateLegacyData(), c.status) << c.why;
    EXPECT_EQ(mapping->TestAndClearMigrated(), c.migrated) << c.why;
    EXPECT_FALSE(mapping->TestAndClearMigrated()) << c.why << ": answered once";
    for (int i = 1; i <= static_cast<int>(c.images.size()); ++i) {
      const VOQRawColldouble& legacy = c.images[i - 1].legacy;
      VOQRawColldouble left;
      mapping->GetListCorners(i, left);
      if (legacy.Size() == 4) {
        EXPECT_EQ(CornersOf(mapping, i), (std::vector<double>{1.0, 2.0, 3.0, 4.0})) << c.why;
        EXPECT_EQ(left.Size(), 0) << c.why << ": the legacy list is emptied";
      } else if (legacy.Size() == 3) {
        // An unvalued corner reads as 0.0. CornersOf starts at -1.0, so the zeros come from the
        // getters.
        EXPECT_EQ(CornersOf(mapping, i), (std::vector<double>{0.0, 0.0, 0.0, 0.0})) << c.why << ": left unvalued";
        EXPECT_EQ(left, legacy) << c.why;
      } else {
        EXPECT_EQ(CornersOf(mapping, i), (std::vector<double>{10.0, 20.0, 30.0, 40.0})) << c.why;
      }
    }
  }
}

TEST_F(VOQTrnImageMappingCornersTest, AMissingTerrainIsTheFeatureTheMappingExtends) {
  VOQITrnImageMapping_var mapping = MappingIn("EPSG:32632");
  VOQISpecObject_var terrain;
  ASSERT_EQ(mapping->GetTerrain(terrain), S_OK);
  // The terrain was read first, so that the one filled in later can be compared with it by
  // pointer.
  Unset(VOQISpecObject_var(mapping), "Terrain");
  VOQISpecObject_var none;
  ASSERT_EQ(mapping->GetTerrain(none), E_FAIL);

  EXPECT_EQ(mapping->MigrateLegacyData(), S_OK);
  VOQISpecObject_var filled;
  EXPECT_EQ(mapping->GetTerrain(filled), S_OK);
  EXPECT_EQ(filled.get(), terrain.get());
  EXPECT_TRUE(mapping->TestAndClearMigrated());
  // The second run finds the terrain set, so it succeeds without raising the flag again.
  EXPECT_EQ(mapping->MigrateLegacyData(), S_OK);
  EXPECT_FALSE(mapping->TestAndClearMigrated()) << "nothing left to migrate";
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingCornersTest, ACopyTakesTheSourcesDefaultQualityAndReplacesItsOwnImages) {
  VOQITrnImageMapping_var source = MappingIn("EPSG:32632");
  VOQITrnImageMapping_var copy = MappingIn("EPSG:32632");
  VOQPLMDmtDocument* shared = parts_.AddDocument("shared.png");
  AddImage(source, shared, "EPSG:4326", {1.0, 2.0, 3.0, 4.0});
  // With no value stored, the source can only offer its default. The 20 given to the copy below
  // makes sure that the 100 read later was written by CopyFrom.
  Unset(VOQISpecObject_var(source), "ImageQuality");
  source->SetTransparencyFlag(true);
  // Two images against the source's one: a copy that appended would end with three.
  AddImage(copy, parts_.AddDocument("own1.png"), "EPSG:32632", {9.0, 9.0, 9.0, 9.0});
  AddImage(copy, parts_.AddDocument("own2.png"), "EPSG:32632", {8.0, 8.0, 8.0, 8.0});
  copy->SetImageQuality(20);

  EXPECT_EQ(copy->CopyFrom(source), S_OK);
  int quality = -1;
  EXPECT_EQ(copy->GetImageQuality(quality), S_OK) << "the default is stored as a value";
  EXPECT_EQ(quality, 100);
  bool flag = false;
  copy->GetTransparencyFlag(flag);
  EXPECT_TRUE(flag);
  // `flag` is still true from the check above, so false here was really written by the getter.
  copy->GetPropagateFlag(flag);
  EXPECT_FALSE(flag);
  VOQListValVOQBaseUnknown_var documents;
  copy->GetImageDocuments(documents);
  ASSERT_EQ(documents.Size(), 1);
  EXPECT_TRUE(VOQComCmp(documents[1], shared));
  VOQUnicodeString crs;
  copy->GetFileCRSIdentifier(1, crs);
  // The source lies in EPSG:32632, so this is the CRS of the image and not that of its mapping.
  EXPECT_EQ(crs, "EPSG:4326");
  EXPECT_EQ(CornersOf(copy, 1), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(Reports(), 0);

  VOQISpecObject_var terrain;
  source->GetTerrain(terrain);
  EXPECT_EQ(copy->CopyFrom(VOQBaseUnknown_var(terrain)), E_UNEXPECTED) << "a terrain is no image mapping";
  EXPECT_EQ(Reports(), 1);
}

TEST_F(VOQTrnImageMappingCornersTest, ACopyPutsEachImagesCornersOnItsOwnDocumentPastALostOne) {
  VOQITrnImageMapping_var source = MappingIn("EPSG:32632");
  VOQITrnImageMapping_var copy = MappingIn("EPSG:32632");
  VOQPLMDmtDocument* lost = parts_.AddDocument("lost.png");
  VOQPLMDmtDocument* first = parts_.AddDocument("first.png");
  VOQPLMDmtDocument* last = parts_.AddDocument("last.png");
  AddImage(source, first, "EPSG:32632", {1.0, 1.0, 1.0, 1.0});
  AddImage(source, lost, "EPSG:32632", {2.0, 2.0, 2.0, 2.0});
  AddImage(source, last, "EPSG:32633", {3.0, 3.0, 3.0, 3.0});
  // Dropped after the images were added, so the source holds a lost document between two good
  // ones.
  parts_.DropDocument(lost);

  EXPECT_EQ(copy->CopyFrom(source), S_OK);
  VOQListValVOQBaseUnknown_var documents;
  copy->GetImageDocuments(documents);
  ASSERT_EQ(documents.Size(), 2);
  EXPECT_TRUE(VOQComCmp(documents[2], last));
  // Source image 3 becomes image 2 of the copy. Using one index for both mappings would put 2.0
  // here, and the lost image's EPSG:32632 below.
  EXPECT_EQ(CornersOf(copy, 2), (std::vector<double>{3.0, 3.0, 3.0, 3.0})) << "the last image's, not the lost one's";
  VOQUnicodeString crs;
  copy->GetFileCRSIdentifier(2, crs);
  EXPECT_EQ(crs, "EPSG:32633");
}

}  // namespace
