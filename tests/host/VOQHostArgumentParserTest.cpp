// The words of a command line: options read in order (an option given twice is read twice),
// flags without value, FILE, and the faults of each.
#include "VOQHostArgumentParser.h"

#include <gtest/gtest.h>

#include "VOQHostError.h"

namespace {

struct Parsed {
  std::vector<std::string> images;
  int flags = 0;
  std::string file;
};

Parsed ParseWords(const std::vector<std::string>& words) {
  Parsed p;
  VOQHostArgumentParser parser;
  parser.Option("--image", [&p](const std::string& v) { p.images.push_back(v); });
  parser.Flag("--fallback", [&p] { ++p.flags; });
  p.file = parser.Parse(words);
  return p;
}

TEST(VOQHostArgumentParserTest, OptionsAndFlagsAreReadInTheirOrder) {
  const Parsed p = ParseWords({"--image", "a.png", "terrain.tif", "--fallback", "--image", "b.png"});
  EXPECT_EQ(p.images, (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(p.flags, 1);
  EXPECT_EQ(p.file, "terrain.tif");
  // A flag takes no value: the word after it is FILE.
  EXPECT_EQ(ParseWords({"--fallback", "terrain.tif"}).file, "terrain.tif");
}

TEST(VOQHostArgumentParserTest, FaultsAreRefused) {
  struct Case {
    const char* why;
    std::vector<std::string> words;
    const char* message;
  };
  const Case cases[] = {
      {"unknown option", {"--colour", "red"}, "unknown option --colour"},
      {"option without value", {"terrain.tif", "--image"}, "--image needs a value"},
      {"two files", {"a.tif", "b.tif"}, "one terrain file only"},
  };
  for (const Case& c : cases) {
    try {
      ParseWords(c.words);
      ADD_FAILURE() << c.why << ": accepted";
    } catch (const VOQHostError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.why << ": " << e.what();
    }
  }
  VOQHostArgumentParser parser;
  parser.Option("--x", [](const std::string&) {});
  EXPECT_THROW(parser.Flag("--x", [] {}), VOQHostError) << "a flag of an option's name";
  parser.Flag("--y", [] {});
  EXPECT_THROW(parser.Option("--y", [](const std::string&) {}), VOQHostError) << "an option of a flag's name";
  EXPECT_THROW(parser.Flag("--y", [] {}), VOQHostError) << "a flag twice";
}

}  // namespace
