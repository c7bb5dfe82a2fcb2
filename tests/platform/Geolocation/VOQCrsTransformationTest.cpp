// Conversion of coordinates between reference systems: figures checked against values that
// do not come from PROJ (the definition of Lambert-93, the UTM figure of the task, the
// closed-form geocentric formula, the US survey foot).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "VOQCrsTransformation.h"

namespace {

using ::testing::HasSubstr;
using Angles = VOQCrsTransformation::Angles;

// Radians in one degree: 45.0 * kDeg is about 0.7854.
constexpr double kDeg = std::numbers::pi / 180.0;

// ADD_FAILURE marks the test as failed but lets it run on, so a WGS 84 system stands in for the
// one that could not be created.
VOQCrsDefinition Crs(const char* text) {
  std::string error;
  auto crs = VOQCrsDefinition::Create(text, error);
  if (!crs) ADD_FAILURE() << text << ": " << error;
  return crs ? *crs : *VOQCrsDefinition::Create("EPSG:4326", error);
}

// Builds both systems and the transformation between them. On failure the test is marked and an
// identity from WGS 84 to itself is returned, so callers can use the result without checking it.
// The value is moved out of the optional.
VOQCrsTransformation Between(const char* source, const char* target) {
  std::string error;
  auto t = VOQCrsTransformation::Create(Crs(source), Crs(target), error);
  if (!t) ADD_FAILURE() << source << " -> " << target << ": " << error;
  return t ? std::move(*t) : std::move(*VOQCrsTransformation::Create(Crs("EPSG:4326"), Crs("EPSG:4326"), error));
}

TEST(CrsTransformationTest, GeographicToUtmMatchesTheReferenceFigure) {
  VOQCrsTransformation t = Between("EPSG:4326", "EPSG:32631");
  double x = 3.0, y = 45.0, z = 12.5;
  ASSERT_TRUE(t.Transform(1, &x, &y, &z)) << t.GetErrorText();
  // 3° E is the central meridian of zone 31, since 31 × 6 - 183 = 3, so the easting is exactly the
  // false easting of 500000 m.
  EXPECT_NEAR(x, 500000.0, 0.01);
  EXPECT_NEAR(y, 4982950.40, 0.01);
  EXPECT_EQ(z, 12.5) << "z is not converted into a 2-D system";
}

TEST(CrsTransformationTest, LambertOriginFromACompoundSystem) {
  // Lambert-93 puts its natural origin, 3° E 46.5° N, at (700000, 6600000) by definition.
  VOQCrsTransformation t = Between("EPSG:2154+5720", "EPSG:4326");
  double x = 700000.0, y = 6600000.0, z = 100.0;
  ASSERT_TRUE(t.Transform(1, &x, &y, &z)) << t.GetErrorText();
  EXPECT_NEAR(x, 3.0, 1e-9);
  EXPECT_NEAR(y, 46.5, 1e-9);
  // The compound source has a height but the target has none, so z must come back exactly as
  // given, hence no tolerance.
  EXPECT_EQ(z, 100.0);
}

TEST(CrsTransformationTest, RoundTripReturnsTheDegrees) {
  VOQCrsTransformation there = Between("EPSG:4326", "EPSG:32632");
  VOQCrsTransformation back = Between("EPSG:32632", "EPSG:4326");
  // 9° is the central meridian of zone 32 and 12° its eastern edge, so the points cover the middle
  // and the border of the zone. The arrays are converted in place, which is why the originals are
  // kept for comparison.
  const std::vector<double> lon0 = {9.0, 6.5, 12.0, 8.123456789};
  const std::vector<double> lat0 = {45.0, 47.25, 36.0, 0.5};
  std::vector<double> lon = lon0, lat = lat0;
  // Heights are optional: a null z pointer converts x and y alone.
  ASSERT_TRUE(there.Transform(lon.size(), lon.data(), lat.data(), nullptr));
  EXPECT_NEAR(lon[0], 500000.0, 1e-6) << "9° E is the central meridian of zone 32";
  ASSERT_TRUE(back.Transform(lon.size(), lon.data(), lat.data(), nullptr));
  for (std::size_t i = 0; i < lon0.size(); ++i) {
    // A tolerance of 1e-9 degree is about 0.1 mm on the ground.
    EXPECT_NEAR(lon[i], lon0[i], 1e-9);
    EXPECT_NEAR(lat[i], lat0[i], 1e-9);
  }
}

TEST(CrsTransformationTest, SameSystemLeavesPointsUntouched) {
  // Spelled differently, still the same system: PROJ is not even called.
  VOQCrsTransformation t = Between("EPSG:4326", "+proj=longlat +datum=WGS84 +no_defs");
  EXPECT_TRUE(t.IsIdentity());
  // 3.0000000000000004 is the next double above 3, so even a rounding error in the last bit would
  // show. The second point lies outside the range of longitude and latitude and would be refused
  // by a real conversion.
  double x[] = {3.0000000000000004, 200.0}, y[] = {45.1, 100.0}, z[] = {1.0, -5.0};
  // The second convention would swap and scale the values if it were applied. An identity must
  // ignore it, and the arrays carry over from one pass to the next.
  for (Angles angles : {Angles::kDegreesLongitudeFirst, Angles::kRadiansLatitudeFirst}) {
    ASSERT_TRUE(t.Transform(2, x, y, z, angles));
    EXPECT_EQ(x[0], 3.0000000000000004);
    EXPECT_EQ(y[0], 45.1);
    EXPECT_EQ(x[1], 200.0) << "not even a range check";
    EXPECT_EQ(z[1], -5.0);
  }
}

TEST(CrsTransformationTest, AngleConventionsOfTheGeographicSide) {
  struct Case {
    Angles angles;
    double x, y;  // 3° E 45° N in the convention
    const char* why;
  } cases[] = {
      {Angles::kDegreesLongitudeFirst, 3.0, 45.0, "PROJ's own GIS order"},
      {Angles::kRadiansLongitudeFirst, 3.0 * kDeg, 45.0 * kDeg, "radians, longitude in x"},
      {Angles::kRadiansLatitudeFirst, 45.0 * kDeg, 3.0 * kDeg, "the host's order: latitude in x"},
  };
  // The backward call starts from the forward result, so each convention is tested both as input
  // and as output. For latitude first in radians, x goes in as 45.0 * kDeg, becomes the easting,
  // and must return as the latitude.
  for (const Case& c : cases) {
    VOQCrsTransformation forward = Between("EPSG:4326", "EPSG:32631");
    double x = c.x, y = c.y;
    ASSERT_TRUE(forward.Transform(1, &x, &y, nullptr, c.angles)) << c.why;
    EXPECT_NEAR(x, 500000.0, 0.01) << c.why;
    EXPECT_NEAR(y, 4982950.40, 0.01) << c.why;

    VOQCrsTransformation backward = Between("EPSG:32631", "EPSG:4326");
    ASSERT_TRUE(backward.Transform(1, &x, &y, nullptr, c.angles)) << c.why;
    EXPECT_NEAR(x, c.x, 1e-9) << c.why;
    EXPECT_NEAR(y, c.y, 1e-9) << c.why;
  }
  // A compound on a geographic base is type 5: its degrees are taken as they are.
  VOQCrsTransformation compound = Between("EPSG:4326+5773", "EPSG:32631+5773");
  double cx = 3.0, cy = 45.0, cz = 250.0;
  // Were the convention applied, x = 3 would be read as a latitude of 3 radians, about 172°, and
  // the point could not land on the expected easting.
  ASSERT_TRUE(compound.Transform(1, &cx, &cy, &cz, Angles::kRadiansLatitudeFirst)) << compound.GetErrorText();
  EXPECT_NEAR(cx, 500000.0, 0.01);
  EXPECT_NEAR(cy, 4982950.40, 0.01);
  EXPECT_NEAR(cz, 250.0, 1e-9) << "the same vertical system on both sides";

  // Between projected systems the convention changes nothing.
  VOQCrsTransformation utm = Between("EPSG:32631", "EPSG:32632");
  double x1 = 500000.0, y1 = 4982950.4, x2 = x1, y2 = y1;
  ASSERT_TRUE(utm.Transform(1, &x1, &y1, nullptr, Angles::kDegreesLongitudeFirst));
  ASSERT_TRUE(utm.Transform(1, &x2, &y2, nullptr, Angles::kRadiansLatitudeFirst));
  // Exact equality holds because both calls must do the same arithmetic. A conversion to or from
  // radians on either side would move the figures far more than rounding.
  EXPECT_EQ(x1, x2);
  EXPECT_EQ(y1, y2);
}

TEST(CrsTransformationTest, HeightsConvertOnlyBetweenThreeDimensionalProjectedSystems) {
  // NAVD88 heights in US survey feet (EPSG:6360) and in metres (EPSG:5703): no geoid grid
  // is involved, only the unit: 100 ftUS = 100 × 1200/3937 m.
  struct Case {
    const char* source;
    const char* target;
    double x, y;
    // Only the first row changes the height: 100 × 1200 / 3937 is about 30.48006. In the other
    // rows at least one side is not of type 5, and z must stay 100 even though the source may
    // count in feet.
    double z;  // expected z of an input z of 100
    const char* why;
  } cases[] = {
      {"EPSG:2263+6360", "EPSG:32618+5703", 1000000.0, 200000.0, 100.0 * 1200.0 / 3937.0,
       "both of type 5"},
      {"EPSG:2263+6360", "EPSG:32618", 1000000.0, 200000.0, 100.0, "type 5 into type 4"},
      {"EPSG:2263", "EPSG:32618+5703", 1000000.0, 200000.0, 100.0, "type 4 into type 5"},
      {"EPSG:2263+6360", "EPSG:4326", 1000000.0, 200000.0, 100.0, "type 5 into type 1"},
      {"EPSG:2263+6360", "EPSG:4979", 1000000.0, 200000.0, 100.0, "type 5 into type 2"},
  };
  for (const Case& c : cases) {
    VOQCrsTransformation t = Between(c.source, c.target);
    // z starts again at 100 for each row because Transform overwrites it.
    double x = c.x, y = c.y, z = 100.0;
    ASSERT_TRUE(t.Transform(1, &x, &y, &z)) << c.why << ": " << t.GetErrorText();
    EXPECT_NEAR(z, c.z, 1e-6) << c.why;
  }
}

TEST(CrsTransformationTest, GeocentricTakesTheThreeCoordinatesTogether) {
  VOQCrsTransformation t = Between("EPSG:4979", "EPSG:4978");
  // Unlike the pairs that pass z through, geocentric x, y and z each depend on the height, so it
  // has to enter the conversion.
  EXPECT_TRUE(t.ConvertsHeights());
  const double lon = 3.0 * kDeg, lat = 45.0 * kDeg, h = 100.0;
  double x = 3.0, y = 45.0, z = h;
  ASSERT_TRUE(t.Transform(1, &x, &y, &z)) << t.GetErrorText();
  // Semi-major axis and flattening of the WGS 84 ellipsoid. The squared eccentricity is f(2 - f),
  // about 0.00669438.
  const double a = 6378137.0, f = 1.0 / 298.257223563, e2 = f * (2.0 - f);
  // Radius of curvature in the prime vertical, about 6388838 m at 45° N. The z formula scales it
  // by 1 - e2 because the ellipsoid is flattened towards the poles.
  const double n = a / std::sqrt(1.0 - e2 * std::sin(lat) * std::sin(lat));
  EXPECT_NEAR(x, (n + h) * std::cos(lat) * std::cos(lon), 1e-3);
  EXPECT_NEAR(y, (n + h) * std::cos(lat) * std::sin(lon), 1e-3);
  EXPECT_NEAR(z, (n * (1.0 - e2) + h) * std::sin(lat), 1e-3);
}

TEST(CrsTransformationTest, AFailedPointLeavesEveryPointAsItWas) {
  VOQCrsTransformation t = Between("EPSG:4326", "EPSG:32631");
  double x[] = {3.0, 3.0}, y[] = {45.0, 95.0};  // 95° N is off the globe
  EXPECT_FALSE(t.Transform(2, x, y, nullptr));
  // Points are counted from one in the message, so index 1 of the arrays is point 2.
  EXPECT_THAT(t.GetErrorText(), HasSubstr("point 2 of 2"));
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(y[0], 45.0) << "the good point is not written either";
  EXPECT_EQ(y[1], 95.0);

  double gx = 3.0, gy = 45.0;
  // The same object is used again after its failure, which shows that a failed call does not spoil
  // later ones.
  EXPECT_TRUE(t.Transform(1, &gx, &gy, nullptr));
  EXPECT_EQ(t.GetErrorText(), "") << "a success clears the last failure";
}

TEST(CrsTransformationTest, SystemsWithoutAHorizontalPositionAreRefused) {
  std::string error;
  EXPECT_FALSE(VOQCrsTransformation::Create(Crs("EPSG:4326"), Crs("EPSG:5720"), error));
  EXPECT_THAT(error, HasSubstr("EPSG:5720"));
  // Cleared so that the next check cannot be met by text left over from the first refusal.
  error.clear();
  // The engineering system itself can be created, with type -1; it is the transformation that
  // turns it down.
  EXPECT_FALSE(VOQCrsTransformation::Create(Crs("LOCAL_CS[\"site\",UNIT[\"metre\",1]]"),
                                            Crs("EPSG:4326"), error));
  EXPECT_THAT(error, HasSubstr("site"));
}

TEST(CrsTransformationTest, ListsHoldTheCoordinatesOfEachSide) {
  std::vector<double> out;
  VOQCrsTransformation toUtm = Between("EPSG:4326", "EPSG:32631");
  const std::vector<double> twoPoints = {3.0, 45.0, 3.0, 45.0};
  // A list holds its points one after another, and the source's coordinate count splits it: 4
  // values / 2 = 2 points. The result has that many points times the count of the target, here 2 ×
  // 2 = 4.
  ASSERT_TRUE(toUtm.TransformList(twoPoints, out));
  ASSERT_EQ(out.size(), 4u);
  // Index 2 is where the second point starts, so this also checks that results are laid out point
  // by point.
  EXPECT_NEAR(out[2], 500000.0, 0.01);
  EXPECT_NEAR(out[3], 4982950.40, 0.01);

  // Two values in, three out: the height that was not given stays 0.
  VOQCrsTransformation toCompound = Between("EPSG:4326", "EPSG:32631+5773");
  ASSERT_TRUE(toCompound.TransformList(std::vector<double>{3.0, 45.0}, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NEAR(out[0], 500000.0, 0.01);
  EXPECT_EQ(out[2], 0.0);

  VOQCrsTransformation feetToMetres = Between("EPSG:2263+6360", "EPSG:32618+5703");
  ASSERT_TRUE(feetToMetres.TransformList(std::vector<double>{1000000.0, 200000.0, 100.0}, out));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_NEAR(out[2], 100.0 * 1200.0 / 3937.0, 1e-6);

  out = {42.0};
  // Three values do not divide into points of two coordinates. The call must fail before touching
  // the output, which is why the list was seeded with 42.
  EXPECT_FALSE(toUtm.TransformList(std::vector<double>{3.0, 45.0, 7.0}, out));
  EXPECT_THAT(toUtm.GetErrorText(), HasSubstr("3 values"));
  EXPECT_EQ(out, std::vector<double>{42.0});
}

}  // namespace

namespace {

// Many points: PROJ's pass runs in bands on several threads, with the figures of calls too
// small to share (every bit), and a failing point reads as it does on one thread.
TEST(CrsTransformationTest, ManyPointsConvertAsInSmallCallsAndFailAlike) {
  // The extra 17 keeps the total from being a multiple of the threshold, so the work cannot split
  // into equal bands of that size.
  const std::size_t n = 3 * VOQCrsTransformation::kParallelPoints + 17;
  std::vector<double> x(n), y(n), z(n);
  // The points form rows of 2000, 35.89 m apart along x, with 3.1 m between rows. Each point has
  // its own coordinates, so a band written to the wrong place would show.
  for (std::size_t i = 0; i < n; ++i) {
    x[i] = 300000.0 + 0.37 * static_cast<double>(i % 2000) * 97.0;
    y[i] = 5000000.0 + 3.1 * static_cast<double>(i / 2000);
    z[i] = 0.5 * static_cast<double>(i);
  }
  VOQCrsTransformation many = Between("EPSG:32632", "EPSG:2154");
  VOQCrsTransformation few = Between("EPSG:32632", "EPSG:2154");
  std::vector<double> bx = x, by = y, bz = z;
  ASSERT_TRUE(many.Transform(n, bx.data(), by.data(), bz.data())) << many.GetErrorText();
  std::vector<double> sx = x, sy = y, sz = z;
  constexpr std::size_t kSmall = 1000;
  // The last call takes what is left, n - i points, when that is below 1000. Reading a full block
  // there would run past the end of the arrays.
  for (std::size_t i = 0; i < n; i += kSmall)
    ASSERT_TRUE(few.Transform(std::min(kSmall, n - i), sx.data() + i, sy.data() + i, sz.data() + i));
  EXPECT_EQ(bx, sx);
  EXPECT_EQ(by, sy);
  EXPECT_EQ(bz, sz);
  // Two conversions that did nothing would also agree with each other; this shows that the values
  // really changed.
  EXPECT_NE(bx[5], x[5]);

  // A point off the globe, late in the last band: the whole call fails, nothing is written.
  VOQCrsTransformation geographic = Between("EPSG:4326", "EPSG:32631");
  std::vector<double> lon(n, 3.0), lat(n, 45.0);
  // Index n - 3 is point n - 2 when counted from one, the number the message must give.
  lat[n - 3] = 95.0;
  EXPECT_FALSE(geographic.Transform(n, lon.data(), lat.data(), nullptr));
  EXPECT_THAT(geographic.GetErrorText(), HasSubstr("point " + std::to_string(n - 2) + " of " + std::to_string(n)));
  // The first point is good and far from the failing one, so finding it unchanged shows that no
  // result is written before the whole set has succeeded.
  EXPECT_EQ(lon[0], 3.0);
  EXPECT_EQ(lat[0], 45.0);
}

}  // namespace
