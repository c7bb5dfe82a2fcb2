// Creation, classification, naming and comparison of coordinate reference systems.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VOQCrsDefinition.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Creation failures come back as an empty optional plus a text. EXPECT_TRUE records the failure
// without stopping, so WGS 84 is returned in place of the missing system and the caller goes on
// with a usable object. A test that falls back this way has already failed.
VOQCrsDefinition Make(const std::string& text) {
  std::string error;
  auto crs = VOQCrsDefinition::Create(text, error);
  EXPECT_TRUE(crs.has_value()) << text << ": " << error;
  return crs ? *crs : *VOQCrsDefinition::Create("EPSG:4326", error);
}

struct TypeCase {
  const char* text;
  // The numbers follow the rows below: 0 vertical, 1 geographic 2-D, 2 geographic 3-D, 3
  // geocentric, 4 projected, 5 compound, and -1 for a system that is created but has no accepted
  // type.
  int type;
  bool compound;
  // The identifier worked out for the system, not the text it was made from: EPSG:5698 is expected
  // to answer EPSG:2154+5720. It is empty when the system has no type.
  const char* identifier;
  // Values per point: a compound adds its height to the two of its base, 2 + 1 = 3, and a height
  // system alone has 1.
  int coordinates;
  const char* why;
};

class CrsTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(CrsTypeTest, TypeCompoundAndIdentifier) {
  const TypeCase& c = GetParam();
  const VOQCrsDefinition crs = Make(c.text);
  EXPECT_EQ(crs.GetType(), c.type) << c.why;
  EXPECT_EQ(crs.IsCompound(), c.compound) << c.why;
  EXPECT_EQ(crs.GetIdentifier(), c.identifier) << c.why;
  EXPECT_EQ(crs.GetCoordinateCount(), c.coordinates) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, CrsTypeTest,
    ::testing::Values(
        TypeCase{"EPSG:5720", 0, false, "EPSG:5720", 1, "a height system alone is vertical"},
        TypeCase{"EPSG:4326", 1, false, "EPSG:4326", 2, "WGS 84 latitude and longitude"},
        TypeCase{"EPSG:4979", 2, false, "EPSG:4979", 3, "WGS 84 with ellipsoidal height"},
        TypeCase{"EPSG:4978", 3, false, "EPSG:4978", 3, "WGS 84 earth-centred"},
        TypeCase{"EPSG:32632", 4, false, "EPSG:32632", 2, "UTM 32N"},
        TypeCase{"EPSG:2154+5720", 5, true, "EPSG:2154+5720", 3, "Lambert-93 + NGF-IGN69 given as h+v"},
        TypeCase{"EPSG:5698", 5, true, "EPSG:2154+5720", 3,
                 "the same compound under its own code is named by its parts"},
        TypeCase{"EPSG:4326+5773", 5, true, "EPSG:4326+5773", 3, "a compound on a geographic base"},
        TypeCase{"+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs", 4, false, "EPSG:32632", 2,
                 "a PROJ.4 definition is identified in PROJ's database"},
        TypeCase{"+proj=longlat +datum=WGS84 +no_defs", 1, false, "EPSG:4326", 2,
                 "EPSG is preferred among equally sure candidates (OGC:CRS84, IGNF)"},
        TypeCase{"  EPSG:32631\n", 4, false, "EPSG:32631", 2, "blanks around an identifier"},
        TypeCase{"LOCAL_CS[\"site grid\",UNIT[\"metre\",1]]", -1, false, "", 0,
                 "an engineering system is not one the services accept"}));

TEST(CrsDefinitionTest, NameUnitsAndDefinitions) {
  const VOQCrsDefinition utm = Make("EPSG:32632");
  EXPECT_EQ(utm.GetName(), "WGS 84 / UTM zone 32N");
  EXPECT_THAT(utm.GetProj4(), HasSubstr("+zone=32"));
  EXPECT_THAT(utm.GetWkt(), HasSubstr("UTM zone 32N"));
  EXPECT_EQ(utm.GetSourceText(), "EPSG:32632");

  // Starting at -1 shows whether the call writes the value: an angular unit must store 0, which an
  // untouched variable could otherwise imitate.
  double metres = -1.0;
  EXPECT_EQ(Make("EPSG:2263").GetHorizontalUnit(&metres), "US survey foot");
  // The US survey foot is about 0.3048006 m and the international foot 0.3048 m. They differ by
  // about 6e-7, so the tight tolerance tells them apart.
  EXPECT_NEAR(metres, 1200.0 / 3937.0, 1e-12);
  EXPECT_EQ(Make("EPSG:4326").GetHorizontalUnit(&metres), "degree");
  EXPECT_EQ(metres, 0.0) << "an angular unit has no length";
  EXPECT_EQ(Make("EPSG:2263+6360").GetVerticalUnit(&metres), "US survey foot");
  EXPECT_EQ(Make("EPSG:32632").GetVerticalUnit(&metres), "") << "a 2-D system has no third axis";
}

TEST(CrsDefinitionTest, SameSystemWhateverItsSpelling) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"EPSG:4326", "+proj=longlat +datum=WGS84 +no_defs", true},
      {"EPSG:5698", "EPSG:2154+5720", true},
      {"EPSG:32632", "EPSG:32632", true},
      {"EPSG:32632", "EPSG:32631", false},
      {"EPSG:4326", "EPSG:4979", false},
      {"EPSG:2154", "EPSG:2154+5720", false},
  };
  // Both systems are built from their texts for each row, so equality must come from what they
  // define. Sharing a horizontal part is not enough: EPSG:2154 differs from its own compound with
  // a height.
  for (const Case& c : cases) EXPECT_EQ(Make(c.a).IsSame(Make(c.b)), c.same) << c.a << " vs " << c.b;
}

TEST(CrsDefinitionTest, WrapsAnExistingSpatialReferenceInGisOrder) {
  OGRSpatialReference authorityOrder;
  ASSERT_EQ(authorityOrder.importFromEPSG(4326), OGRERR_NONE);
  // Authority order puts latitude first for EPSG:4326. Setting it explicitly means the constructor
  // has to change the strategy for the last check to hold.
  authorityOrder.SetAxisMappingStrategy(OAMS_AUTHORITY_COMPLIANT);
  const VOQCrsDefinition crs(authorityOrder);
  EXPECT_EQ(crs.GetType(), VOQCrsDefinition::kGeographic2D);
  EXPECT_EQ(crs.GetSpatialReference().GetAxisMappingStrategy(), OAMS_TRADITIONAL_GIS_ORDER);
}

TEST(CrsDefinitionTest, RefusedTextsKeepTheReason) {
  struct Case {
    const char* text;
    const char* expected;  // a part of the message
  } cases[] = {
      {"EPSG:999999", "crs not found"},  // PROJ's own words
      {"", "empty"},
      {"not a reference system", "not a reference system"},
      {"/etc/hostname", "/etc/hostname"},  // a file name is never read
      {"http://spatialreference.org/ref/epsg/4326/", "spatialreference"},  // nor fetched
  };
  for (const Case& c : cases) {
    // A fresh string for each row keeps the reason of one refusal from satisfying the check of the
    // next.
    std::string error;
    EXPECT_FALSE(VOQCrsDefinition::Create(c.text, error).has_value()) << c.text;
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.text;
  }
}

}  // namespace
