// The working-zone file: zones with their tolerance and plan polygon, comments and blank
// lines, and every refusal naming the line and the reason.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VOQHostError.h"
#include "VOQHostTempFolder.h"
#include "VOQHostZoneFile.h"

namespace {

using ::testing::HasSubstr;
using Point = std::array<double, 2>;

TEST(HostZoneFile, ZonesKeepTheirToleranceAndTurnCounterClockwise) {
  // The first zone goes clockwise and repeats its first vertex at the end, while the second is
  // open and counter-clockwise, so one text covers both the reversal and the case that must stay
  // untouched.
  const std::string text =
      "# two zones\n"
      "\n"
      "zone 20   # fine\n"
      "0 0\n"
      "0 10\n"           // given clockwise
      "10 10\r\n"        // a line ending of another system
      "\t10 0\n"
      "0 0\n"            // repeats the first vertex: the closing, dropped
      "zone 2.5e2\n"
      "100 0\n"
      "110 0\n"
      "105 1e1\n";
  const std::vector<VOQHostZoneFile::Zone> zones = VOQHostZoneFile::Parse(text, "z.txt");
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[0].toleranceMm, 20.0);
  EXPECT_EQ(zones[0].line, 3);
  // The closing (0, 0) is dropped, which leaves (0, 0), (0, 10), (10, 10), (10, 0); read backwards
  // these give the expected list. Had the repeat stayed, there would be five vertices.
  EXPECT_EQ(zones[0].polygon, (std::vector<Point>{{10, 0}, {10, 10}, {0, 10}, {0, 0}})) << "reversed";
  EXPECT_EQ(zones[1].toleranceMm, 250.0);
  // The shoelace sum is 1100 - 1000 = 100, positive, so the order stays as given.
  EXPECT_EQ(zones[1].polygon, (std::vector<Point>{{100, 0}, {110, 0}, {105, 10}})) << "already counter-clockwise";
}

TEST(HostZoneFile, ANonConvexZoneWithAStraightVertexIsSimple) {
  // An L: the vertex (5, 0) lies on the way from (0, 0) to (10, 0); consecutive edges along
  // one line are no self-intersection.
  const auto zones = VOQHostZoneFile::Parse("zone 1\n0 0\n5 0\n10 0\n10 4\n4 4\n4 10\n0 10\n", "z.txt");
  ASSERT_EQ(zones.size(), 1u);
  // The parser keeps the straight vertex, so all seven remain. It is VOQHostZonePrism::Make that
  // drops it, giving 12 body vertices for the six true corners of the same L.
  EXPECT_EQ(zones[0].polygon.size(), 7u);
}

TEST(HostZoneFile, RefusalsNameTheLineAndTheReason) {
  struct Case {
    const char* why;
    const char* text;
    const char* message;
  };
  // The bow tie shows why signed area alone cannot decide: its shoelace sum is -100 + 100 = 0, yet
  // the message must name the crossing edges, (0, 0)-(10, 10) and (10, 0)-(0, 10), which meet at
  // (5, 5). Three points on one line must still be reported as zero area, although their closing
  // edge runs back over the others. An edge is named by the line of its starting vertex.
  const std::vector<Case> cases = {
      {"a bad number", "zone 10\n0 0\n1 O\n0 1\n", "z.txt:3: \"O\" is not a number"},
      {"a number with trailing text", "zone 10\n0 0\n1 0m\n0 1\n", "z.txt:3: \"0m\" is not a number"},
      {"a tolerance that is no number", "zone ten\n0 0\n1 0\n0 1\n", "z.txt:1: \"ten\" is not a number"},
      {"a zero tolerance", "# c\nzone 0\n0 0\n1 0\n0 1\n", "z.txt:2: the tolerance must be more than 0 mm"},
      {"a negative tolerance", "zone -5\n0 0\n1 0\n0 1\n", "z.txt:1: the tolerance must be more than 0 mm"},
      {"an infinite tolerance", "zone inf\n0 0\n1 0\n0 1\n", "z.txt:1: \"inf\" is not a number"},
      {"a zone line without tolerance", "zone\n0 0\n1 0\n0 1\n", "z.txt:1: a \"zone\" line takes one tolerance"},
      {"three numbers on a vertex line", "zone 1\n0 0 5\n1 0\n0 1\n", "z.txt:2: a vertex line takes two numbers"},
      {"one number on a vertex line", "zone 1\n0 0\n1\n0 1\n", "z.txt:3: a vertex line takes two numbers"},
      {"a vertex before any zone", "\n0 0\nzone 1\n0 0\n1 0\n0 1\n", "z.txt:2: a vertex before the first \"zone\""},
      {"two vertices", "zone 1\n0 0\n1 0\n", "z.txt:1: zone 1 has 2 vertices, fewer than 3"},
      {"three vertices, one of them the closing",
       "zone 1\n0 0\n1 0\n0 1\nzone 2\n5 5\n6 5\n5 5\n", "z.txt:5: zone 2 has 2 vertices, fewer than 3"},
      {"zero area", "zone 1\n0 0\n1 1\n2 2\n", "z.txt:1: zone 1 has zero area"},
      {"a bow tie", "zone 1\n0 0\n10 10\n10 0\n0 10\n", "z.txt:1: zone 1 is self-intersecting: the edges from lines 2 and 4 cross"},
      {"a lopsided bow tie", "zone 1\n0 0\n10 10\n10 0\n0 5\n", "the edges from lines 2 and 4 cross"},
      {"a vertex on another edge",
       "zone 1\n0 0\n10 0\n10 10\n5 0\n", "z.txt:1: zone 1 is self-intersecting: the edges from lines 2 and 4 cross or touch"},
      {"an edge touching another one's middle",
       "zone 1\n0 0\n10 0\n10 10\n6 10\n5 0.0\n4 10\n0 10\n", "zone 1 is self-intersecting"},
      {"a repeated vertex", "zone 1\n0 0\n10 0\n10 10\n10 0\n0 10\n", "the vertices of lines 3 and 5 are the same point"},
      {"a spike running back along its edge", "zone 1\n0 0\n10 0\n5 0\n5 5\n", "run back along each other"},
      {"no zone", "# nothing\n\n", "z.txt: no zone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    try {
      VOQHostZoneFile::Parse(c.text, "z.txt");
      // Reached only when the text was accepted. The failure is not fatal, so the remaining cases
      // still run, and the trace tells which one it was.
      ADD_FAILURE() << "parsed";
    } catch (const VOQHostError& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

// Parse takes its text directly, so only the test of Read needs a folder on disk.
class HostZoneFileRead : public VOQHostTempFolder {};

TEST_F(HostZoneFileRead, AFileIsReadWholeAndAMissingOneIsNamed) {
  // The last vertex must count without a line break after it; if it were lost, the zone would have
  // two vertices and be refused.
  WriteFile(PathOf("z.txt"), "zone 5\n0 0\n1 0\n0 1");  // no final line break
  const auto zones = VOQHostZoneFile::Read(PathOf("z.txt"));
  ASSERT_EQ(zones.size(), 1u);
  EXPECT_EQ(zones[0].polygon.size(), 3u);
  try {
    VOQHostZoneFile::Read(PathOf("none.txt"));
    ADD_FAILURE() << "read a missing file";
  } catch (const VOQHostError& e) {
    EXPECT_THAT(e.what(), HasSubstr(PathOf("none.txt") + ": cannot be read"));
  }
}

}  // namespace
