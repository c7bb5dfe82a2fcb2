#include "VOQTriangleSoup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

TEST(VOQTriangleSoupTest, FromPackedGroupsCoordinatesInThrees) {
  const VOQTriangleSoup soup = VOQTriangleSoup::FromPacked({0, 0, 0, 1, 0, 0, 0, 1, 2}, {{0, 1, 2}});
  ASSERT_EQ(3u, soup.vertices.size());
  EXPECT_EQ((std::array<double, 3>{0, 1, 2}), soup.vertices[2]);
  EXPECT_TRUE(soup.Validate().empty());
  EXPECT_THROW(VOQTriangleSoup::FromPacked({0, 0, 0, 1}, {}), std::invalid_argument);
}

TEST(VOQTriangleSoupTest, ValidateNamesTheFirstFault) {
  struct Case {
    const char* why;
    VOQTriangleSoup soup;
    std::string message;  // empty: valid
  };
  const Case cases[] = {
      {"valid", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}}, ""},
      {"no triangles is valid", {{{0, 0, 0}}, {}}, ""},
      {"index past the end", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}, {2, 1, 3}}},
       "triangle 1 refers to vertex 3, but the mesh has 3 vertices"},
      {"negative index", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, -1, 2}}},
       "triangle 0 refers to vertex -1, but the mesh has 3 vertices"},
      {"coordinate not finite", {{{0, 0, 0}, {1, 0, INFINITY}, {0, 1, 0}}, {{0, 1, 2}}},
       "vertex 1 has a coordinate that is not a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(c.message, c.soup.Validate());
  }
}

}  // namespace
