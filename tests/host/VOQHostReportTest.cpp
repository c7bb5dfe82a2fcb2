// The run report: "key: value" lines in the order given, numbers the same under any
// locale, malformed entries refused, written atomically.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <locale>
#include <optional>

#include "VOQHostError.h"
#include "VOQHostReport.h"
#include "VOQHostTempFolder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

VOQHostReport SampleReport() {
  VOQHostReport r;
  r.Add("file read", "/data/dem 1.tif");
  r.AddCount("points", 1234567);
  r.AddCount("triangles", 0);
  r.AddNumber("tolerance", 100, 3, "mm");
  r.AddNumber("deviation maximum", 98765.4321, 2, "mm");
  r.AddNumber("deviation mean", -0.5, 1);
  r.AddNumber("deviation rms", std::numeric_limits<double>::quiet_NaN(), 3, "mm");
  r.AddSeconds("time import", 2.0625);
  r.AddStep("import", 2.0625, 1234567890, 987654321);
  r.AddNumber("area", 1e21, 0, "mm2");
  return r;
}

constexpr const char* kSampleText =
    "file read: /data/dem 1.tif\n"
    "points: 1234567\n"
    "triangles: 0\n"
    "tolerance: 100.000 mm\n"
    "deviation maximum: 98765.43 mm\n"
    "deviation mean: -0.5\n"
    "deviation rms: nan mm\n"
    "time import: 2.062 s\n"
    "step import: 2.062 s, peak resident memory 1234.6 MB so far, 987.7 MB at its end\n"
    "area: 1000000000000000000000 mm2\n";

TEST(HostReport, LinesKeepTheirOrderAndNumbersTheirDigits) {
  EXPECT_EQ(SampleReport().Text(), kSampleText);
}

// A C++ global locale with a decimal comma and thousands grouping, as a host program or a
// library may install it: the report must not pick it up.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(HostReport, GlobalCppLocaleDoesNotChangeTheNumbers) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  const std::string text = SampleReport().Text();
  std::locale::global(previous);
  EXPECT_EQ(text, kSampleText);
}

// A process locale with a decimal comma, for printf and strtod. An installed one is taken
// when there is one; otherwise German is compiled with localedef into the test's folder and
// found through LOCPATH. The previous locale and LOCPATH come back at the end.
class HostReportLocaleTest : public VOQHostTempFolder {
 protected:
  void SetUp() override {
    VOQHostTempFolder::SetUp();
    previous_ = std::setlocale(LC_ALL, nullptr);
    if (const char* path = std::getenv("LOCPATH")) previousLocPath_ = path;
  }
  void TearDown() override {
    std::setlocale(LC_ALL, previous_.c_str());
    if (previousLocPath_)
      ::setenv("LOCPATH", previousLocPath_->c_str(), 1);
    else
      ::unsetenv("LOCPATH");
    VOQHostTempFolder::TearDown();
  }
  // The name of a locale with a decimal comma, now current; null when none can be had.
  const char* UseCommaLocale() {
    static const char* const kNames[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "nl_NL.UTF-8", "ru_RU.UTF-8"};
    for (const char* name : kNames)
      if (std::setlocale(LC_ALL, name) != nullptr && std::localeconv()->decimal_point[0] == ',') return name;
    // glibc looks the locale up under its normalised codeset name, "utf8".
    const std::string build = "localedef -i de_DE -f UTF-8 '" + PathOf("de_DE.utf8") + "' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) return nullptr;
    ::setenv("LOCPATH", Folder().c_str(), 1);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr && std::localeconv()->decimal_point[0] == ',')
      return "de_DE.UTF-8 (compiled for the test)";
    return nullptr;
  }

 private:
  std::string previous_;
  std::optional<std::string> previousLocPath_;
};

TEST_F(HostReportLocaleTest, ProcessLocaleWithDecimalCommaDoesNotChangeTheNumbers) {
  const char* chosen = UseCommaLocale();
  if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed, and localedef cannot make one";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 2.5);
  ASSERT_STREQ(probe, "2,5") << "the locale is in force for printf";
  EXPECT_EQ(SampleReport().Text(), kSampleText) << "under " << chosen;
}

TEST(HostReport, MalformedEntriesAreRefused) {
  VOQHostReport r;
  const struct {
    const char* why;
    std::function<void()> add;
  } cases[] = {
      {"empty key", [&] { r.Add("", "x"); }},
      {"key with a colon, which would split wrongly", [&] { r.Add("time: import", "1 s"); }},
      {"key with a line break", [&] { r.Add("points\nfake", "1"); }},
      {"unit with a line break", [&] { r.AddNumber("tolerance", 1, 1, "mm\n"); }},
      {"negative decimals", [&] { r.AddNumber("tolerance", 1, -1); }},
      {"too many decimals", [&] { r.AddNumber("tolerance", 1, 18); }},
  };
  for (const auto& c : cases) EXPECT_THROW(c.add(), VOQHostError) << c.why;
  EXPECT_TRUE(r.Entries().empty()) << "a refused entry adds nothing";
}

// A value comes from input (a file name may hold any byte): its control bytes are escaped,
// so that it can neither forge an entry of its own nor drive the terminal that shows it.
TEST(HostReport, ControlBytesOfAValueAreEscaped) {
  VOQHostReport r;
  r.Add("file read", "a.tif\nforged: 1\r\x1b]0;title\x07");
  EXPECT_EQ(r.Text(), "file read: a.tif\\x0aforged: 1\\x0d\\x1b]0;title\\x07\n");
}

TEST(HostReport, FormatNumberRoundsAndSpellsNonFiniteValues) {
  EXPECT_EQ(VOQHostReport::FormatNumber(0.125, 2), "0.12") << "ties to even, as the binary value is exact";
  EXPECT_EQ(VOQHostReport::FormatNumber(2.5, 0), "2");
  EXPECT_EQ(VOQHostReport::FormatNumber(-0.004, 2), "-0.00");
  EXPECT_EQ(VOQHostReport::FormatNumber(123456789.0, 1), "123456789.0");
  EXPECT_EQ(VOQHostReport::FormatNumber(std::numeric_limits<double>::infinity(), 3), "inf");
  EXPECT_EQ(VOQHostReport::FormatNumber(-std::numeric_limits<double>::infinity(), 3), "-inf");
  EXPECT_EQ(VOQHostReport::FormatNumber(std::numeric_limits<double>::max(), 0).size(), 309u);
}

class HostReportFileTest : public VOQHostTempFolder {};

TEST_F(HostReportFileTest, WritesTheTextAndLeavesNothingOnFailure) {
  const std::string path = PathOf("report.txt");
  WriteFile(path, "old");
  SampleReport().Write(path);
  EXPECT_EQ(ReadFile(path), kSampleText);
  EXPECT_THAT(Names(), ElementsAre("report.txt"));
  try {
    SampleReport().Write(PathOf("gone/report.txt"));
    ADD_FAILURE() << "written into a missing folder";
  } catch (const VOQHostError& e) {
    EXPECT_THAT(e.what(), HasSubstr("gone/report.txt"));
  }
  EXPECT_THAT(Names(), ElementsAre("report.txt"));
}

}  // namespace
