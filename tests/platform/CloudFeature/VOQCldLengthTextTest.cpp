// Lengths written for people: in the current length unit, "C" locale, the decimals asked.
#include <gtest/gtest.h>

#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCommaLocale.h"
#include "VOQExtremeScaleServices.h"

namespace {

// Turns model lengths, given in millimetres, into numbers in the current length unit and then into
// text. The current unit is static state of VOQExtremeScaleServices that outlives a fixture
// object, so TearDown resets it before the next test runs. The first test checks the bare
// conversion that the second relies on when its convert flag is 1.
class VOQCldLengthTextTest : public ::testing::Test {
 protected:
  void TearDown() override { VOQExtremeScaleServices::ResetCurrentUnits(); }
};

TEST_F(VOQCldLengthTextTest, ModelLengthsGoToTheCurrentLengthUnit) {
  EXPECT_EQ(VOQCldGenServices::ModelToSessionUnit(1500.0, "Length", nullptr), 1500.0) << "millimetres by default";
  ASSERT_EQ(VOQExtremeScaleServices::SetCurrentUnit("M"), S_OK);
  EXPECT_DOUBLE_EQ(VOQCldGenServices::ModelToSessionUnit(1500.0, "Length", nullptr), 1.5);
  EXPECT_DOUBLE_EQ(VOQCldGenServices::ModelToSessionUnit(-250.0, "LENGTH", nullptr), -0.25);
  ASSERT_EQ(VOQExtremeScaleServices::SetCurrentUnit("FT"), S_OK);
  EXPECT_DOUBLE_EQ(VOQCldGenServices::ModelToSessionUnit(304.8, "Length", nullptr), 1.0);
  EXPECT_EQ(VOQCldGenServices::ModelToSessionUnit(7.0, "Angle", nullptr), 7.0) << "other magnitudes as given";
}

TEST_F(VOQCldLengthTextTest, TextsHaveTheDecimalsAskedAPointAndTheUnitWhenAsked) {
  struct Case {
    const char* unit;
    double length;
    int decimals, convert, withUnit;
    const char* text;
  };
  // In metres 1234.5678 becomes 1.2345678, hence "1.235" with three decimals, while convert 0
  // keeps the number and gives "1234.568". Decimals are bounded at both ends: -2 acts as 0, and 40
  // yields fifteen.
  const Case cases[] = {
      {"MM", 1234.5678, 2, 1, 0, "1234.57"},
      {"MM", 1234.5678, 0, 1, 0, "1235"},
      {"M", 1234.5678, 3, 1, 0, "1.235"},
      {"M", 1234.5678, 3, 0, 0, "1234.568"},
      {"M", 1234.5678, 1, 1, 1, "1.2 m"},
      {"M", -20.0, 2, 1, 0, "-0.02"},
      {"MM", 3.0, -2, 1, 0, "3"},
      {"MM", 0.1, 40, 1, 0, "0.100000000000000"},
  };
  VOQCommaLocale comma;
  for (const Case& c : cases) {
    ASSERT_EQ(VOQExtremeScaleServices::SetCurrentUnit(c.unit), S_OK);
    // The expected texts have a point even while the comma locale is in force.
    EXPECT_EQ(VOQCldDistServices::BuildTextFromLength(c.length, c.decimals, c.convert, c.withUnit, nullptr),
              VOQUnicodeString(c.text))
        << c.length << " in " << c.unit << " with " << c.decimals << (comma.Active() ? " under a decimal comma" : "");
  }
}

}  // namespace
