// Reading "x y z" text files: number syntax, blank lines, thinning and malformed lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "VOQTerrainFileFixture.h"
#include "VOQTerrainReadError.h"
#include "VOQXyzTextReader.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Adds to the file fixture a way to get the message of a refused text.
class XyzTextReaderTest : public VOQTerrainFileFixture {
 protected:
  // Writes the text, reads it and returns the message of the error thrown. If the read succeeds,
  // the test is marked failed and the empty result matches no expected substring either.
  std::string ErrorOf(const std::string& text) {
    const std::string path = WriteText("bad.xyz", text);
    try {
      VOQXyzTextReader::Read(path);
    } catch (const VOQError& e) {
      return e.GetMessageText();
    }
    ADD_FAILURE() << "read: " << text;
    return {};
  }
};

TEST_F(XyzTextReaderTest, PointsInFileOrderWithTheirBox) {
  // Five lines hold three points. The second point mixes a leading tab, a plus sign, both exponent
  // letters and a CRLF ending: +1.5e2 is 150 and -2E-1 is -0.2.
  const std::string path = WriteText("pts.xyz",
                                     "500000.5 4982950.25 101.5\n"
                                     "\n"
                                     "\t+1.5e2  -2E-1\t3\r\n"
                                     "   \r\n"
                                     "-7 8 -9.75");  // no final line end
  const VOQTerrainSamples s = VOQXyzTextReader::Read(path);
  EXPECT_THAT(s.x, ElementsAre(500000.5, 150.0, -7.0));
  EXPECT_THAT(s.y, ElementsAre(4982950.25, -0.2, 8.0));
  EXPECT_THAT(s.z, ElementsAre(101.5, 3.0, -9.75));
  // Text points come without a grid or a coordinate system.
  EXPECT_EQ(s.rows, 0u);
  EXPECT_EQ(s.columns, 0u);
  EXPECT_TRUE(s.gridIndex.empty());
  EXPECT_EQ(s.crsIdentifier, "");
  EXPECT_EQ(s.xMin, -7.0);
  EXPECT_EQ(s.xMax, 500000.5);
  EXPECT_EQ(s.yMin, -0.2);
  EXPECT_EQ(s.zMax, 101.5);
}

TEST_F(XyzTextReaderTest, StepKeepsEveryKthPoint) {
  // Each z equals the point's index. Step 2 keeps indices 0, 2 and 4; were the blank line counted,
  // the point with z 3 would be kept instead of 2. Step 5 reaches past the last index, 4, and
  // leaves the first point.
  const std::string path = WriteText("pts.xyz", "0 0 0\n1 0 1\n\n2 0 2\n3 0 3\n4 0 4\n");
  EXPECT_THAT(VOQXyzTextReader::Read(path, 2).z, ElementsAre(0.0, 2.0, 4.0)) << "blank lines are no points";
  EXPECT_THAT(VOQXyzTextReader::Read(path, 5).z, ElementsAre(0.0));
}

TEST_F(XyzTextReaderTest, MalformedLinesAreRefusedWithTheirNumber) {
  // Line numbers start at 1 and refer to the file's lines, not to its points.
  struct Case {
    const char* text;
    const char* expected;
    const char* why;
  } cases[] = {
      {"x y z\n1 2 3\n", "line 1", "a header"},
      {"1 2 3\n\n4 5\n", "line 3", "two fields; the blank line counts"},
      {"1 2 3\n4 5 6 7\n", "line 2", "four fields"},
      {"1 2 3\n1,5 2 3\n", "line 2 is not three numbers \"x y z\": \"1,5 2 3\"", "a decimal comma"},
      {"1 2 3abc\n", "line 1", "trailing characters in a field"},
      {"nan 2 3\n", "line 1", "not finite"},
      {"1 2 1e999\n", "line 1", "out of range"},
  };
  for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.text), HasSubstr(c.expected)) << c.why;

  // Every line is checked, even those that thinning would drop.
  const std::string path = WriteText("thin.xyz", "0 0 0\n1 1\n");
  EXPECT_THROW(VOQXyzTextReader::Read(path, 10), VOQTerrainReadError);
}

TEST_F(XyzTextReaderTest, MissingFileSaysWhy) {
  try {
    VOQXyzTextReader::Read(PathOf("none.xyz"));
    FAIL() << "read";
  } catch (const VOQTerrainReadError& e) {
    EXPECT_THAT(e.GetMessageText(), HasSubstr("none.xyz"));
    // This is the system's text for a missing file, so the message must carry the cause as well as
    // the path.
    EXPECT_THAT(e.GetMessageText(), HasSubstr("No such file"));
  }
}

}  // namespace
