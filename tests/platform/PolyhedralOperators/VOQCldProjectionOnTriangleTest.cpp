// The nearest point of a triangle: inside, on an edge, at a corner, and degenerate triangles.
#include "VOQCldProjectionOnTriangle.h"

#include <gtest/gtest.h>

TEST(VOQCldProjectionOnTriangleTest, AnswersTheNearestPointItsWeightsAndWhereItLies) {
  const VOQCldProjectionOnTriangle tri({0, 0, 0}, {4, 0, 0}, {0, 4, 0});
  using L = VOQCldProjectionOnTriangle::Location;
  // Edge k runs from corner k to the next, and index names the edge or corner, or is -1 inside.
  // The weights rebuild the nearest point from the corners: beyond edge 2, 0.75 of (0, 0, 0) and
  // 0.25 of (0, 4, 0) give (0, 1, 0).
  struct Case {
    const char* why;
    VOQMathPoint p;
    VOQMathPoint nearest;
    int location, index;
    double w[3];
  };
  const Case cases[] = {
      {"above the inside", {1, 1, 5}, {1, 1, 0}, L::Inside, -1, {0.5, 0.25, 0.25}},
      {"beyond edge 0 (corner 0 to 1)", {2, -3, 1}, {2, 0, 0}, L::OnEdge, 0, {0.5, 0.5, 0}},
      {"beyond edge 1 (corner 1 to 2)", {3, 3, 0}, {2, 2, 0}, L::OnEdge, 1, {0, 0.5, 0.5}},
      {"beyond edge 2 (corner 2 to 0)", {-1, 1, 0}, {0, 1, 0}, L::OnEdge, 2, {0.75, 0, 0.25}},
      {"past corner 1", {6, -1, 0}, {4, 0, 0}, L::AtVertex, 1, {0, 1, 0}},
      {"past corner 0", {-1, -1, -1}, {0, 0, 0}, L::AtVertex, 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    VOQMathPoint q;
    double w[3];
    // Values no case expects, so an output left unwritten fails the checks below.
    int location = -9, index = -9;
    ASSERT_TRUE(tri.Project(c.p, q, w, location, index)) << c.why;
    EXPECT_NEAR(q.DistanceTo(c.nearest), 0.0, 1e-12) << c.why;
    EXPECT_EQ(location, c.location) << c.why;
    EXPECT_EQ(index, c.index) << c.why;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(w[k], c.w[k], 1e-12) << c.why;
  }
  // Corners on one line: no projection, outputs untouched.
  const VOQCldProjectionOnTriangle flat({0, 0, 0}, {1, 1, 1}, {2, 2, 2});
  // Marked first, so that q and location can be shown to survive the refusal.
  VOQMathPoint q(7, 7, 7);
  double w[3] = {9, 9, 9};
  int location = 5, index = 5;
  EXPECT_FALSE(flat.Project({0, 1, 0}, q, w, location, index));
  EXPECT_EQ(q, VOQMathPoint(7, 7, 7));
  EXPECT_EQ(location, 5);
}
