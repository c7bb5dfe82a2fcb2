// The host's local decimal character and its locale-following conversion of numbers, beside
// the replacement of the first occurrence of a text.
#include <gtest/gtest.h>

#include "VOQCommaLocale.h"
#include "VOQString.h"
#include "VOQSysGetLocalDecimalChar.h"

namespace {

// Checks which number conversions follow the process locale and which keep to the C locale, then
// the return values of ReplaceSubString. VOQCommaLocale holds a decimal-comma locale for as long
// as it lives, so the tests that need one keep it in a scope and skip when it is not active.
TEST(SysLocale, TheDecimalCharacterFollowsTheProcessLocale) {
  EXPECT_EQ(VOQSysGetLocalDecimalChar(), '.') << "the C locale of a new process";
  {
    VOQCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
    EXPECT_EQ(VOQSysGetLocalDecimalChar(), ',') << comma.Name();
  }
  EXPECT_EQ(VOQSysGetLocalDecimalChar(), '.') << "back once the locale is restored";
}

TEST(SysLocale, FormattedConversionReadsTheStartOfTheText) {
  struct Case {
    const char* text;
    const char* format;
    int converted;
    double value;  // when converted
  } cases[] = {
      {"2.5", "%le", 1, 2.5},       {"-1e3", "%lf", 1, -1000.0}, {"  7", "%lg", 1, 7.0},
      {"3.25mm", "%le", 1, 3.25},   // scanf reads the start and stops
      {"abc", "%le", 0, 0.0},       {"", "%le", 0, 0.0},
      {"2.5", "%e", 0, 0.0},        // a float conversion cannot receive a double
      {"2.5", "%Le", 0, 0.0},       // nor a long double one
      {"2.5", "%d", 0, 0.0},        {"2.5", "%le %le", 0, 0.0}, {"2.5", nullptr, 0, 0.0},
  };
  for (const Case& c : cases) {
    // No row expects -99, so finding it afterwards proves that a refused conversion did not write
    // to the target.
    double v = -99.0;
    EXPECT_EQ(VOQUnicodeString(c.text).ConvertToNum(&v, c.format), c.converted) << c.text << " " << c.format;
    EXPECT_EQ(v, c.converted ? c.value : -99.0) << c.text << " " << (c.format ? c.format : "null");
  }
  EXPECT_EQ(VOQUnicodeString("1").ConvertToNum(static_cast<double*>(nullptr), "%le"), 0);
}

TEST(SysLocale, FormattedConversionReadsUnderTheProcessLocale) {
  VOQCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma can be had";
  double v = 0.0;
  EXPECT_EQ(VOQUnicodeString("2,5").ConvertToNum(&v, "%le"), 1);
  EXPECT_EQ(v, 2.5);
  // The scan takes "2" and stops at the point, which still counts as one conversion: the result is
  // 1 but the value is 2.0.
  EXPECT_EQ(VOQUnicodeString("2.5").ConvertToNum(&v, "%le"), 1);
  EXPECT_EQ(v, 2.0) << "a point is no decimal mark under " << comma.Name();
  double c = 0.0;
  EXPECT_EQ(VOQUnicodeString("2.5").ConvertToNum(&c), 1) << "the plain form keeps to the C locale";
  EXPECT_EQ(c, 2.5);
}

TEST(SysLocale, ReplaceSubStringReplacesTheFirstOccurrenceOnly) {
  VOQUnicodeString s("1.2.3");
  // The result is the zero-based position of the replaced text: the first point of "1.2.3" is at
  // 1. A text that is not found, or an empty one, gives -1 and changes nothing.
  EXPECT_EQ(s.ReplaceSubString(".", ","), 1);
  EXPECT_EQ(s, "1,2.3");
  EXPECT_EQ(s.ReplaceSubString("x", "y"), -1);
  EXPECT_EQ(s.ReplaceSubString("", "y"), -1);
  EXPECT_EQ(s, "1,2.3");
  EXPECT_EQ(s.ReplaceSubString("1,", ""), 0);
  EXPECT_EQ(s, "2.3");
}

}  // namespace
