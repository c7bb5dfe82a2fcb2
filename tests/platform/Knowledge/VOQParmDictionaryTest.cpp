// Magnitudes, units and their conversions; the current unit of each magnitude; the model's
// scale.
#include <gtest/gtest.h>

#include "VOQDocument.h"
#include "VOQExtremeScaleServices.h"
#include "VOQParmDictionary.h"

namespace {

TEST(ParmDictionary, MagnitudesAreFoundWhateverTheCaseOfTheirName) {
  for (const char* name : {"LENGTH", "Length", "length"}) {
    VOQIZvrMagnitude_var m = VOQParmDictionary::FindMagnitude(name);
    ASSERT_TRUE(m) << name;
    EXPECT_STREQ(m->GetName().ConvertToChar(), "LENGTH");
  }
  EXPECT_TRUE(VOQParmDictionary::FindMagnitude("AREA"));
  EXPECT_TRUE(VOQParmDictionary::FindMagnitude("ANGLE"));
  EXPECT_FALSE(VOQParmDictionary::FindMagnitude("VOLUMETRIC_FLOW"));
}

TEST(ParmDictionary, UnitsConvertToAndFromSIBaseUnits) {
  struct Case {
    const char* unit;
    const char* symbol;
    const char* magnitude;
    double oneUnitInSI;
  } cases[] = {
      {"MM", "mm", "LENGTH", 1e-3},        {"M", "m", "LENGTH", 1.0},
      {"KM", "km", "LENGTH", 1e3},         {"IN", "in", "LENGTH", 0.0254},
      {"FT", "ft", "LENGTH", 0.3048},      {"MM2", "mm\xC2\xB2", "AREA", 1e-6},
      {"M2", "m\xC2\xB2", "AREA", 1.0},    {"KM2", "km\xC2\xB2", "AREA", 1e6},
      {"DEG", "deg", "ANGLE", 3.14159265358979323846 / 180.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    VOQIZvrUnit_var u = VOQParmDictionary::FindUnit(c.unit);
    ASSERT_TRUE(u);
    EXPECT_STREQ(u->GetSymbol().ConvertToChar(), c.symbol);
    EXPECT_STREQ(u->GetMagnitudeName().ConvertToChar(), c.magnitude);
    EXPECT_DOUBLE_EQ(u->Convert(1.0), c.oneUnitInSI);
    EXPECT_DOUBLE_EQ(u->AntiConvert(u->Convert(123.5)), 123.5);
  }
  VOQIZvrUnit_var foot = VOQParmDictionary::FindUnit("FOOT");
  ASSERT_TRUE(foot) << "long names are accepted";
  EXPECT_DOUBLE_EQ(foot->AntiConvert(0.9144), 3.0);
  EXPECT_TRUE(VOQParmDictionary::FindUnit("mm")) << "lower case";
  EXPECT_TRUE(VOQParmDictionary::FindUnit("METER"));
  EXPECT_FALSE(VOQParmDictionary::FindUnit("furlong"));
  EXPECT_FALSE(VOQParmDictionary::FindUnit(""));
}

TEST(ParmDictionary, EachMagnitudeListsItsOwnUnitsSIFirst) {
  VOQIZvrMagnitude_var length = VOQParmDictionary::FindMagnitude("LENGTH");
  VOQListValVOQBaseUnknown_var units = length->ListUnits();
  ASSERT_GE(units.Size(), 5);
  for (const VOQBaseUnknown_var& entry : units) {
    VOQIZvrUnit_var u = entry;
    ASSERT_TRUE(u);
    EXPECT_STREQ(u->GetMagnitudeName().ConvertToChar(), "LENGTH");
  }
  EXPECT_STREQ(length->GetSIUnit()->GetName().ConvertToChar(), "M");
}

class CurrentUnits : public ::testing::Test {
 protected:
  void TearDown() override { VOQExtremeScaleServices::ResetCurrentUnits(); }
  static VOQString Current(const char* magnitude) {
    return VOQExtremeScaleServices::GetCurrentUnit(VOQParmDictionary::FindMagnitude(magnitude))->GetName();
  }
};

TEST_F(CurrentUnits, DefaultToTheModelUnitsAndCanBeChangedPerMagnitude) {
  EXPECT_STREQ(Current("LENGTH").ConvertToChar(), "MM");
  EXPECT_STREQ(Current("AREA").ConvertToChar(), "MM2");
  EXPECT_STREQ(Current("ANGLE").ConvertToChar(), "DEG");
  EXPECT_EQ(VOQExtremeScaleServices::SetCurrentUnit("M"), S_OK);
  EXPECT_EQ(VOQExtremeScaleServices::SetCurrentUnit("KM2"), S_OK);
  EXPECT_STREQ(Current("LENGTH").ConvertToChar(), "M");
  EXPECT_STREQ(Current("AREA").ConvertToChar(), "KM2");
  EXPECT_STREQ(Current("ANGLE").ConvertToChar(), "DEG") << "other magnitudes keep theirs";
  EXPECT_EQ(VOQExtremeScaleServices::SetCurrentUnit("parsec"), E_FAIL);
  EXPECT_STREQ(Current("LENGTH").ConvertToChar(), "M");
  EXPECT_FALSE(VOQExtremeScaleServices::GetCurrentUnit(nullptr));
  VOQExtremeScaleServices::ResetCurrentUnits();
  EXPECT_STREQ(Current("LENGTH").ConvertToChar(), "MM");
}

TEST(ModelScale, BelongsToTheDocumentOfTheContext) {
  VOQDocument* document = VOQDocument::Create();
  {
    VOQISpecObject_var feature = document->GetFeatContainer()->Instanciate("TrnSurface", "VeltrixPhase2.feat");
    EXPECT_EQ(VOQExtremeScaleServices::GetModelScale(feature), 1.0);
    EXPECT_EQ(VOQExtremeScaleServices::SetModelScale(feature, 100.0), S_OK);
    EXPECT_EQ(VOQExtremeScaleServices::GetModelScale(document), 100.0);
    EXPECT_EQ(VOQExtremeScaleServices::SetModelScale(feature, 0.0), E_FAIL);
    EXPECT_EQ(VOQExtremeScaleServices::GetModelScale(feature), 100.0);
    document->GetFeatContainer()->Remove(feature);
    EXPECT_EQ(VOQExtremeScaleServices::GetModelScale(feature), 1.0) << "no document: a standard model";
    EXPECT_EQ(VOQExtremeScaleServices::SetModelScale(feature, 10.0), E_FAIL);
  }
  document->Release();
}

}  // namespace
