/*
 * Checks the least enclosing rectangle that GetMinBox computes for points in plan. A call takes a
 * point count, float coordinates, an optional index list and the number of floats per point, and
 * fills the extents, the direction of the longer side and the centre. The tests cover a turned
 * rectangle, points without width, indexed points and refused arguments.
 */
#include "VOQCldBscServices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct Box {
  // Starting values that a successful call has to replace, so an output left unwritten shows up.
  HRESULT hr = E_FAIL;
  double extents[2] = {-1, -1}, direction[2] = {-1, -1}, centre[2] = {-1, -1};
};

// Points as x, y, 0 floats, as the contour labels pass them.
Box MinBox(const std::vector<std::array<double, 2>>& points) {
  std::vector<float> xyz;
  for (const auto& p : points) xyz.insert(xyz.end(), {static_cast<float>(p[0]), static_cast<float>(p[1]), 0.0f});
  Box b;
  // No index list means that the points are taken in order, three floats apart.
  b.hr = VOQCldBscServices::GetMinBox(static_cast<int>(points.size()), xyz.data(), nullptr, 3, b.extents, b.direction,
                                      b.centre);
  return b;
}

TEST(VOQCldBscServicesTest, TheLeastBoxOfARotatedRectangleIsTheRectangle) {
  // A 40 x 10 rectangle turned by 30 degrees about (5, 7), its corners and points inside and
  // on its sides.
  const double a = 30.0 * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
  std::vector<std::array<double, 2>> points;
  // u and v are coordinates in the rectangle's own frame, turned by a and then moved to the centre
  // (5, 7).
  for (const auto& [u, v] : std::vector<std::array<double, 2>>{
           {-20, -5}, {20, -5}, {20, 5}, {-20, 5}, {0, 0}, {10, 5}, {-3, -5}, {12, 2}, {-20, 0}, {7, -1}})
    points.push_back({5 + u * c - v * s, 7 + u * s + v * c});
  const Box b = MinBox(points);
  ASSERT_EQ(b.hr, S_OK);
  // The longer side comes first. The tolerance is wide because the coordinates were rounded to
  // float.
  EXPECT_NEAR(b.extents[0], 40.0, 1e-4);
  EXPECT_NEAR(b.extents[1], 10.0, 1e-4);
  EXPECT_NEAR(b.direction[0], c, 1e-6);
  EXPECT_NEAR(b.direction[1], s, 1e-6);
  EXPECT_NEAR(b.centre[0], 5.0, 1e-4);
  EXPECT_NEAR(b.centre[1], 7.0, 1e-4);
}

TEST(VOQCldBscServicesTest, AlignedAndEqualPointsGiveAFlatOrAnEmptyBox) {
  // The ends (0, 0) and (3, 3) are neither first nor last in the list, so the extent must come
  // from the extremes.
  const Box line = MinBox({{3, 3}, {0, 0}, {1, 1}, {2, 2}});
  ASSERT_EQ(line.hr, S_OK);
  EXPECT_NEAR(line.extents[0], 3.0 * std::sqrt(2.0), 1e-6);
  EXPECT_EQ(line.extents[1], 0.0);
  EXPECT_NEAR(line.direction[0], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(line.direction[1], std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(line.centre[0], 1.5, 1e-12);
  EXPECT_NEAR(line.centre[1], 1.5, 1e-12);

  // Listed from top to bottom, yet the direction must not follow the order of the points.
  const Box down = MinBox({{0, 5}, {0, 1}});
  EXPECT_EQ(down.direction[0], 0.0);
  EXPECT_EQ(down.direction[1], 1.0) << "turned to positive y";

  const Box one = MinBox({{2, -4}, {2, -4}});
  ASSERT_EQ(one.hr, S_OK);
  EXPECT_EQ(one.extents[0], 0.0);
  EXPECT_EQ(one.extents[1], 0.0);
  // Equal points define no direction, so the x axis is expected.
  EXPECT_EQ(one.direction[0], 1.0);
  EXPECT_EQ(one.centre[0], 2.0);
  EXPECT_EQ(one.centre[1], -4.0);
}

TEST(VOQCldBscServicesTest, AnIndexListPicksPointsAndBadInputsAreRefused) {
  const float xy[] = {0, 0, 100, 100, 4, 0, 4, 2, 0, 2};
  // Indices start at 1: these pick (0,0), (4,0), (4,2) and (0,2) and leave out (100,100), which
  // would enlarge the box.
  const int picked[] = {1, 3, 4, 5};
  double e[2] = {-1, -1}, d[2], m[2];
  ASSERT_EQ(VOQCldBscServices::GetMinBox(4, xy, picked, 2, e, d, m), S_OK);
  EXPECT_NEAR(e[0], 4.0, 1e-12);
  EXPECT_NEAR(e[1], 2.0, 1e-12);
  EXPECT_NEAR(m[0], 2.0, 1e-12);
  EXPECT_NEAR(m[1], 1.0, 1e-12);

  // Index 0 lies below the first valid index.
  const int zero[] = {0};
  const float nan[] = {std::numeric_limits<float>::quiet_NaN(), 0};
  // Refused in turn: no points, no coordinates, fewer than two floats per point, a bad index and a
  // NaN coordinate.
  EXPECT_EQ(VOQCldBscServices::GetMinBox(0, xy, nullptr, 2, e, d, m), E_INVALIDARG);
  EXPECT_EQ(VOQCldBscServices::GetMinBox(1, nullptr, nullptr, 2, e, d, m), E_INVALIDARG);
  EXPECT_EQ(VOQCldBscServices::GetMinBox(1, xy, nullptr, 1, e, d, m), E_INVALIDARG);
  EXPECT_EQ(VOQCldBscServices::GetMinBox(1, xy, zero, 2, e, d, m), E_INVALIDARG);
  EXPECT_EQ(VOQCldBscServices::GetMinBox(1, nan, nullptr, 2, e, d, m), E_INVALIDARG);
  // e still holds the 4.0 of the successful call above.
  EXPECT_NEAR(e[0], 4.0, 1e-12) << "refused calls write nothing";
}

}  // namespace
