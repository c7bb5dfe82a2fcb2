// Plane transformations: rotations about a centre, composition and inverse.
#include <gtest/gtest.h>

#include <limits>

#include "VOQMathConstants.h"
#include "VOQMathTransformation2D.h"

namespace {

void ExpectNear(const VOQMathPoint2D& a, const VOQMathPoint2D& b, const char* why) {
  EXPECT_NEAR(a.GetX(), b.GetX(), 1e-9) << why;
  EXPECT_NEAR(a.GetY(), b.GetY(), 1e-9) << why;
}

TEST(VOQMathTransformation2D, RotatesCounterClockwiseAboutItsCentre) {
  HRESULT hr = E_FAIL;
  const VOQMathTransformation2D r = VOQMathTransformation2D::Rotation(VOQMathPoint2D(1, 0), VOQPIBY2, &hr);
  EXPECT_EQ(hr, S_OK);
  ExpectNear(r * VOQMathPoint2D(2, 0), VOQMathPoint2D(1, 1), "a quarter turn from +x towards +y");
  ExpectNear(r * VOQMathPoint2D(1, 0), VOQMathPoint2D(1, 0), "the centre stays");
  const VOQMathVector2D v = r * VOQMathVector2D(1, 0);
  EXPECT_NEAR(v.GetX(), 0.0, 1e-12) << "vectors turn without the translation";
  EXPECT_NEAR(v.GetY(), 1.0, 1e-12);
  EXPECT_NEAR(r.GetDeterminant(), 1.0, 1e-12);

  // An azimuth of 30 degrees about the origin, as the image placement uses it.
  const VOQMathTransformation2D a = VOQMathTransformation2D::Rotation(VOQMathPoint2D(), 30.0 * VOQDegreeToRadian);
  ExpectNear(a * VOQMathPoint2D(1000, 0), VOQMathPoint2D(866.0254037844386, 500.0), "30 degrees");
}

TEST(VOQMathTransformation2D, ComposesRightOperandFirstAndInverts) {
  const VOQMathTransformation2D r = VOQMathTransformation2D::Rotation(VOQMathPoint2D(), VOQPIBY2);
  const VOQMathTransformation2D t = VOQMathTransformation2D::Translation(VOQMathVector2D(10, 0));
  ExpectNear((t * r) * VOQMathPoint2D(1, 0), VOQMathPoint2D(10, 1), "rotate, then translate");
  ExpectNear((r * t) * VOQMathPoint2D(1, 0), VOQMathPoint2D(0, 11), "translate, then rotate");

  VOQMathTransformation2D inverse;
  ASSERT_EQ((t * r).GetInverse(inverse), S_OK);
  ExpectNear(inverse * ((t * r) * VOQMathPoint2D(7, -2)), VOQMathPoint2D(7, -2), "the inverse undoes it");
}

TEST(VOQMathTransformation2D, RefusesWhatIsNotFiniteAndASingularInverse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& [center, angle] : {std::pair{VOQMathPoint2D(0, 0), nan}, std::pair{VOQMathPoint2D(nan, 0), 1.0}}) {
    HRESULT hr = S_OK;
    EXPECT_TRUE(VOQMathTransformation2D::Rotation(center, angle, &hr).IsIdentity());
    EXPECT_EQ(hr, E_INVALIDARG);
  }
  const double flat[4] = {1, 2, 2, 4};
  VOQMathTransformation2D inverse = VOQMathTransformation2D::Translation(VOQMathVector2D(1, 1));
  EXPECT_EQ(VOQMathTransformation2D(flat, VOQMathVector2D()).GetInverse(inverse), E_FAIL);
  EXPECT_TRUE(inverse.IsIdentity());
}

}  // namespace
