// The small text inputs of `voq-host watershed`: drop points and catchment inputs, their
// comments and blank lines, and each refusal naming the line and the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQHostCatchmentFile.h"
#include "VOQHostDropFile.h"
#include "VOQHostError.h"

namespace {

using ::testing::HasSubstr;
using Point = std::array<double, 2>;
using Kind = VOQHostCatchmentFile::Input::Kind;

// The message of the error that `parse` throws; empty when it throws none.
template <class Parse>
std::string Refusal(Parse parse) {
  // Only VOQHostError is turned into text. An exception of another type passes through and fails
  // the test that called, so a parser must report each fault as a VOQHostError.
  try {
    parse();
  } catch (const VOQHostError& e) {
    return e.what();
  }
  // An accepted text yields the empty string, which contains none of the expected messages, so the
  // HasSubstr checks also fail when a parser is too lenient.
  return {};
}

TEST(HostDropFile, PointsKeepTheirLineAndAThirdNumberIsIgnored) {
  const auto drops = VOQHostDropFile::Parse("# drops\n\n500120 5000230\n  500300\t5000110 412.5  # on a hill\r\n", "d.txt");
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[0].point, (Point{500120, 5000230}));
  EXPECT_EQ(drops[0].line, 3);
  EXPECT_EQ(drops[1].point, (Point{500300, 5000110}));
  EXPECT_EQ(drops[1].line, 4);
  // No drops at all is a valid, empty result here, whereas the catchment parser refuses a text
  // without inputs.
  EXPECT_TRUE(VOQHostDropFile::Parse("# none\n\n", "d.txt").empty());
}

TEST(HostDropFile, RefusalsNameTheLineAndTheReason) {
  // "nan" is refused although the C number parsers read it, and "2e9" is a proper number that
  // fails on range alone.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"1 2\n3\n", "d.txt:2: a drop line takes two numbers, x and y (a third, a height, is ignored), not 1 word"},
      {"1 2 3 4\n", "d.txt:1: a drop line takes two numbers"},
      {"\n1 y\n", "d.txt:2: \"y\" is not a number"},
      {"1 2 high\n", "d.txt:1: \"high\" is not a number"},
      {"1 nan\n", "d.txt:1: \"nan\" is not a number"},
      {"2e9 0\n", "d.txt:1: \"2e9\" lies beyond 1,000,000,000 CRS units"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_THAT(Refusal([&] { VOQHostDropFile::Parse(text, "d.txt"); }), HasSubstr(message)) << text;
  EXPECT_THAT(Refusal([] { VOQHostDropFile::Read("/nonexistent/drops.txt"); }),
              HasSubstr("/nonexistent/drops.txt: cannot be read"));
}

TEST(HostCatchmentFile, PointsAndPolylinesComeInTheirOrder) {
  const auto inputs = VOQHostCatchmentFile::Parse(
      "# inputs\n"
      "point 10 20\n"
      "line\n"
      "0 0\n"
      "\n"
      "5 5   # a bend\n"
      "10 0\n"
      "point 1 2\n"
      "line\n"
      "7 7\n"
      "8 8\n",
      "c.txt");
  ASSERT_EQ(inputs.size(), 4u);
  EXPECT_EQ(inputs[0].kind, Kind::Point);
  EXPECT_EQ(inputs[0].points, (std::vector<Point>{{10, 20}}));
  EXPECT_EQ(inputs[1].kind, Kind::Line);
  EXPECT_EQ(inputs[1].line, 3);
  EXPECT_EQ(inputs[1].points, (std::vector<Point>{{0, 0}, {5, 5}, {10, 0}}));
  EXPECT_EQ(inputs[2].kind, Kind::Point);
  EXPECT_EQ(inputs[3].points, (std::vector<Point>{{7, 7}, {8, 8}})) << "the end of the file ends a polyline";
}

TEST(HostCatchmentFile, RefusalsNameTheLineAndTheReason) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"line\n0 0\npoint 1 1\n", "c.txt:1: a polyline takes at least two vertices, this one has 1"},
      {"line\n0 0\n", "c.txt:1: a polyline takes at least two vertices, this one has 1"},
      {"line\n", "c.txt:1: a polyline takes at least two vertices, this one has 0"},
      {"line\n3 3\n3 3\n", "c.txt:1: the vertices of this polyline are all one point"},
      {"point 1 1\npolygon\n", "c.txt:2: unknown keyword \"polygon\""},
      {"point 1\n", "c.txt:1: a \"point\" line takes two numbers"},
      {"point 1 2 3\n", "c.txt:1: a \"point\" line takes two numbers"},
      {"line 1 2\n", "c.txt:1: the \"line\" keyword stands alone"},
      {"0 0\n", "c.txt:1: a vertex before the first \"line\" keyword"},
      {"line\n0 0 0\n1 1\n", "c.txt:2: a vertex line takes two numbers"},
      {"line\n0 0\n1 -\n", "c.txt:3: \"-\" is not a number"},
      {"# nothing\n", "c.txt: no input"},
  };
  for (const auto& [text, message] : cases)
    EXPECT_THAT(Refusal([&] { VOQHostCatchmentFile::Parse(text, "c.txt"); }), HasSubstr(message)) << text;
}

}  // namespace
