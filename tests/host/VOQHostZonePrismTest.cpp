// The body of a working zone: a closed prism over a non-convex polygon that tells the points
// over the polygon from those beside it, in the notch included, and refusals of what is no
// prism.
#include <gtest/gtest.h>

#include "VOQBody.h"
#include "VOQCivilTopoServices.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQHostError.h"
#include "VOQHostZonePrism.h"

namespace {

class HostZonePrismTest : public ::testing::Test {
 protected:
  void SetUp() override { factory_.Attach(VOQGeoFactoryProtected::CreateFactory()); }
  int Where(VOQBody* body, double x, double y, double z) {
    return VOQCivilTopoServices::PointInBody(factory_.get(), nullptr, VOQMathPoint(x, y, z), body);
  }
  VOQGeoFactoryProtected_var factory_;
};

TEST_F(HostZonePrismTest, AnLShapedZoneIsAClosedPrismOverItsPolygonOnly) {
  // An L of arms 4 wide, with a straight vertex at (5, 0), counter-clockwise.
  const std::vector<std::array<double, 2>> l = {{0, 0}, {5, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}};
  VOQBody* body = VOQHostZonePrism::Make(factory_.get(), l, -100, 100);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->GetNbVertices(), 12) << "the straight vertex is dropped";
  EXPECT_EQ(body->GetNbTriangles(), 2 * (6 - 2) + 2 * 6);
  ASSERT_EQ(body->GetClosedShells().size(), 1u) << "one closed shell";

  using S = VOQCivilTopoServices;
  struct Case {
    const char* why;
    double x, y, z;
    int where;
  };
  const Case cases[] = {
      {"in the east arm", 8, 2, 0, S::PointInBodyInside},
      {"in the north arm", 2, 8, 50, S::PointInBodyInside},
      {"in the corner square", 2, 2, -99, S::PointInBodyInside},
      {"in the notch", 7, 7, 0, S::PointInBodyOutside},
      {"beside it", 11, 2, 0, S::PointInBodyOutside},
      {"above it", 2, 2, 101, S::PointInBodyOutside},
      {"below it", 2, 2, -101, S::PointInBodyOutside},
      {"on a wall", 10, 2, 0, S::PointInBodyBoundary},
  };
  for (const Case& c : cases) EXPECT_EQ(Where(body, c.x, c.y, c.z), c.where) << c.why;
}

TEST_F(HostZonePrismTest, RefusesWhatIsNoPrism) {
  const std::vector<std::array<double, 2>> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  EXPECT_THROW(VOQHostZonePrism::Make(factory_.get(), square, 5, 5), VOQHostError) << "no height";
  EXPECT_THROW(VOQHostZonePrism::Make(factory_.get(), square, 5, -5), VOQHostError) << "upside down";
  EXPECT_THROW(VOQHostZonePrism::Make(factory_.get(), {{0, 0}, {1, 1}, {2, 2}}, 0, 1), VOQHostError) << "on one line";
  EXPECT_THROW(VOQHostZonePrism::Make(factory_.get(), {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 0, 1), VOQHostError)
      << "a bow tie cannot be ear-clipped";
}

}  // namespace
