// Strings, lists, message catalogs and error traps of the host.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "VOQErrorTrap.h"
#include "VOQList.h"
#include "VOQMsgCatalog.h"
#include "VOQString.h"

namespace {

// Exercises number formatting and parsing, substring search, one-based lists, the VOQTry macros
// and message lookup, mostly through returned codes and positions. The locale and the catalog
// search path are shared by the whole process, so the first test restores the locale it saved, and
// the Catalogs fixture calls Reset after each of its tests.
TEST(Strings, NumbersUseTheCLocaleWhateverTheProcessLocale) {
  // A locale with a decimal comma, when the machine has one; the "C" rule must hold anyway.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string that the pointer refers to.
  std::string saved = previous ? previous : "C";
  bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  VOQUnicodeString s;
  // BuildFromNum returns the length of the text: "1234.50" has 7 characters.
  EXPECT_EQ(s.BuildFromNum(1234.5, "%.2f"), 7);
  EXPECT_EQ(s, "1234.50");
  double v = 0;
  EXPECT_EQ(VOQUnicodeString("2.75").ConvertToNum(&v), 1);
  EXPECT_EQ(v, 2.75);
  std::setlocale(LC_NUMERIC, saved.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no locale with a decimal comma here; checked under the C locale only";
}

TEST(Strings, FormatsAndParsesAreChecked) {
  struct Case {
    const char* text;
    int ok;
  } cases[] = {{"12", 1}, {" 3.5 ", 1}, {"1e3", 1}, {"", 0}, {"abc", 0}, {"1.5x", 0}, {"1e999", 0}};
  // Blanks around the number are accepted, but trailing text as in "1.5x" is not, nor is 1e999,
  // which overflows a double.
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(VOQString(c.text).ConvertToNum(&v), c.ok) << c.text;
  }
  VOQString s("keep");
  EXPECT_EQ(s.BuildFromNum(3.0, "%s"), -1) << "a format that is not one number is refused";
  EXPECT_EQ(s.BuildFromNum(3.0, "%f %f"), -1);
  EXPECT_EQ(s.BuildFromNum(7, "%03d"), 3);
  EXPECT_EQ(s, "007");
}

TEST(Strings, SearchReplaceAndSubstrings) {
  VOQUnicodeString s("Type.Ridge.Ridge");
  // Positions are zero-based: "Type." fills 0 to 4, so the first "Ridge" is at 5. A search from 6
  // passes it and finds the next at 11.
  EXPECT_EQ(s.SearchSubString("Ridge"), 5);
  EXPECT_EQ(s.SearchSubString("Ridge", 6), 11);
  EXPECT_EQ(s.SearchSubString("Valley"), -1);
  EXPECT_EQ(s.ReplaceAll("Ridge", "R"), 2);
  EXPECT_EQ(s, "Type.R.R");
  EXPECT_EQ(s.SubString(5, 1), "R");
  EXPECT_EQ(s.SubString(50, 1), "");
}

TEST(Lists, AreOneBasedAndNeverReachOutside) {
  VOQRawColldouble l{1.0, 2.0, 3.0};
  EXPECT_EQ(l.Size(), 3);
  EXPECT_EQ(l[1], 1.0);
  EXPECT_EQ(l[3], 3.0);
  EXPECT_THROW(l[0], VOQIndexError);
  EXPECT_THROW(l[4], VOQIndexError);
  // Unlike indexing, which throws, removing at a position outside the list returns 0.
  EXPECT_EQ(l.RemovePosition(4), 0);
  EXPECT_EQ(l.RemovePosition(0), 0);
  EXPECT_EQ(l.Locate(2.0), 2);
  EXPECT_EQ(l.RemoveValue(2.0), 2);
  EXPECT_EQ(l.Size(), 2);
  // Two items are left, so position 3 is just past the end and appends. With three items, position
  // 5 would leave a gap and is refused.
  EXPECT_EQ(l.InsertAt(3, 9.0), 1);
  EXPECT_EQ(l[3], 9.0);
  EXPECT_EQ(l.InsertAt(5, 1.0), 0);
}

TEST(ErrorTraps, CatchVOQErrorOnlyAndLetOthersPass) {
  bool caught = false;
  VOQTry { throw VOQIndexError("bad index"); }
  VOQCatch(VOQError, error) {
    caught = true;
    EXPECT_EQ(error->GetId(), "VOQIndexError");
  }
  VOQEndTry
  EXPECT_TRUE(caught);
  // The trap sits in a lambda so that EXPECT_THROW can see what leaves it as a whole.
  auto other = [] {
    VOQTry { throw std::runtime_error("not ours"); }
    VOQCatch(VOQError, error) { (void)error; }
    VOQEndTry
  };
  EXPECT_THROW(other(), std::runtime_error);
}

class Catalogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("voqcat-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The last line has no quotes and must not stop the entries before it from being read.
    std::ofstream(dir_ / "VOQToyCatalog.msg") << "// a comment\n"
                                                 "Greeting = \"Hello /p1 and /p2\";\n"
                                                 "Quoted = \"say \\\"yes\\\"\";\n"
                                                 "Many = \"/p10-/p1\";\n"
                                                 "broken line without quotes\n";
    VOQMsgCatalog::AddSearchPath(dir_.c_str());
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    VOQMsgCatalog::Reset();
  }
  std::filesystem::path dir_;
};

TEST_F(Catalogs, BuildMessagesWithParametersAndDefaults) {
  std::vector<VOQUnicodeString> p{"a", "b"};
  EXPECT_EQ(VOQMsgCatalog::BuildMessage("VOQToyCatalog", "Greeting", p), "Hello a and b");
  EXPECT_EQ(VOQMsgCatalog::BuildMessage("VOQToyCatalog", "Quoted"), "say \"yes\"");
  std::vector<VOQUnicodeString> ten{"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"};
  // "/p10" has to be read as the tenth parameter; taken as "/p1" followed by a 0 it would give
  // "10-1".
  EXPECT_EQ(VOQMsgCatalog::BuildMessage("VOQToyCatalog", "Many", ten), "ten-1");
  EXPECT_EQ(VOQMsgCatalog::BuildMessage("VOQToyCatalog", "Missing", {}, "fallback"), "fallback");
  EXPECT_EQ(VOQMsgCatalog::BuildMessage("NoSuchCatalog", "Greeting", {}, "fallback"), "fallback");
  EXPECT_EQ(VOQMsgCatalog::BuildMessage("../VOQToyCatalog", "Greeting", {}, "refused"), "refused");
}

}  // namespace
