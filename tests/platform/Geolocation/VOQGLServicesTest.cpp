// The geolocation services' systems and conversions, in model units (millimetres; radians,
// latitude first, on the geographic side), against independent figures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQGLServicesFixture.h"
#include "VOQIGLServices.h"

namespace {

using ::testing::HasSubstr;

// Gets coordinate systems from the services by text, checks what they answer about themselves,
// then hands pairs of them to the comparison and to the conversions. The fixture supplies the
// services and Crs, which reports a failure with its error text and then answers a null handle.
// Conversions work in place on separate x, y and z arrays or on one flat list, and a failing one
// is expected to leave its values as they were. This factor turns the degrees of the figures into
// the radians that the geographic side takes.
constexpr double kDeg = std::numbers::pi / 180.0;

using GLServices = VOQGLServicesFixture;

TEST_F(GLServices, SystemsAnswerTheirTypeCodeAndCompoundFlag) {
  struct Case {
    const char* id;
    int type;
    bool compound;
  } cases[] = {
      {"EPSG:5720", 0, false},       // NGF-IGN69 height alone
      {"EPSG:4326", 1, false},       // geographic 2-D
      {"EPSG:4979", 2, false},       // geographic 3-D
      {"EPSG:4978", 3, false},       // geocentric
      {"EPSG:32631", 4, false},      // UTM 31N
      {"EPSG:2154+5720", 5, true},   // Lambert-93 with NGF-IGN69 heights
      {"EPSG:4326+5773", 5, true},   // a compound on a geographic base is type 5 too
  };
  for (const Case& c : cases) {
    VOQIGLCRS_var crs = Crs(c.id);
    ASSERT_TRUE(crs) << c.id;
    // Set to a value that no case expects, so a getter that answers S_OK without writing is
    // caught.
    int type = -7;
    EXPECT_EQ(crs->GetCRSType(type), S_OK);
    EXPECT_EQ(type, c.type) << c.id;
    EXPECT_EQ(crs->CheckCompound(), c.compound) << c.id;
  }
}

TEST_F(GLServices, SystemsAnswerNameIdentifierAndCode) {
  // The blanks around the text are dropped: the identifier below comes back without them.
  VOQIGLCRS_var utm = Crs(" EPSG:32631 ");
  VOQUnicodeString name, id, code;
  EXPECT_EQ(utm->GetName(name), S_OK);
  EXPECT_EQ(name, "WGS 84 / UTM zone 31N");
  EXPECT_EQ(utm->GetIdentifier(id), S_OK);
  EXPECT_EQ(id, "EPSG:32631");
  EXPECT_EQ(utm->GetCode(code), S_OK);
  EXPECT_EQ(code, "32631");
  // Only the authority in front of the colon is cut off; both parts of a compound stay in the
  // code.
  EXPECT_EQ(Crs("EPSG:2154+5720")->GetCode(code), S_OK);
  EXPECT_EQ(code, "2154+5720");

  VOQIGLCRS_var local = Crs("+proj=tmerc +lat_0=0 +lon_0=7.3 +k=1 +x_0=0 +y_0=0 +ellps=GRS80 +units=m");
  ASSERT_TRUE(local);
  code = "untouched";
  EXPECT_EQ(local->GetCode(code), E_FAIL) << "a definition of no authority has no code";
  EXPECT_EQ(code, "untouched");
  EXPECT_EQ(local->GetIdentifier(id), S_OK);
  EXPECT_THAT(id.str(), HasSubstr("+proj=tmerc")) << "then the identifier is the text it was made from";

  VOQFaultGuard fail("VOQIGLCRS::GetCRSType");
  int type = -7;
  EXPECT_EQ(utm->GetCRSType(type), E_FAIL);
  EXPECT_EQ(type, -7);
}

TEST_F(GLServices, UnknownSystemsAreRefusedWithATextForTheCaller) {
  const char* refused[] = {"EPSG:999999", "", "not a system", "LOCAL_CS[\"site\",UNIT[\"metre\",1]]"};
  for (const char* id : refused) {
    VOQIGLCRS_var crs;
    // Cleared on each turn, so that a text found afterwards comes from this call and not from the
    // system refused before.
    VOQError::VOQSetLastError("");
    EXPECT_EQ(services_->GetCRS(id, crs), E_FAIL) << id;
    EXPECT_FALSE(crs);
    EXPECT_NE(VOQError::VOQGetLastError(), "") << id;
  }
  VOQFaultGuard fail("VOQIGLServices::GetCRS");
  VOQIGLCRS_var crs;
  EXPECT_EQ(services_->GetCRS("EPSG:4326", crs), E_FAIL);
}

TEST_F(GLServices, DefaultSystems) {
  VOQUnicodeString geodetic, projected;
  ASSERT_TRUE(services_->GetDefaultGeodeticCRS());
  services_->GetDefaultGeodeticCRS()->GetIdentifier(geodetic);
  services_->GetDefaultProjectedCRS()->GetIdentifier(projected);
  EXPECT_EQ(geodetic, "EPSG:4326");
  EXPECT_EQ(projected, "EPSG:3857");
  VOQFaultGuard fail("VOQIGLServices::GetDefaultProjectedCRS");
  // These getters have no result code, so a null handle is the only sign of failure and must be
  // checked before use.
  EXPECT_FALSE(services_->GetDefaultProjectedCRS());
}

TEST_F(GLServices, CompareTellsWhetherAConversionIsNeeded) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"EPSG:32631", "EPSG:32631", 0},
      {"EPSG:4326", "+proj=longlat +datum=WGS84 +no_defs", 0},  // the same system written otherwise
      {"EPSG:5698", "EPSG:2154+5720", 0},                       // a compound and its own code
      {"EPSG:32631", "EPSG:32632", 1},
      {"EPSG:32631", "EPSG:999999", 1},  // an unknown text: a conversion is needed (and fails)
      {"garbage", "rubbish", 1},
  };
  // Takes the texts and not the systems, and has no answer for an error: a text that names no
  // system gives 1, and the failure shows when the conversion is tried.
  for (const Case& c : cases) EXPECT_EQ(services_->CompareCRS(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST_F(GLServices, GeographicToUtmMatchesTheReferenceFigureAndReturns) {
  // 3° E, 45° N lies on the central meridian of UTM zone 31: (500000.00 m, 4982950.40 m).
  VOQIGLCRS_var wgs84 = Crs("EPSG:4326"), utm = Crs("EPSG:32631");
  // 45° is 0.785398 and 3° is 0.0523599 radians. The first array holds the latitude here but the
  // easting after the call, because the result replaces the input.
  double x = 45.0 * kDeg, y = 3.0 * kDeg, z = 12.5;  // latitude first, radians
  ASSERT_EQ(services_->TransformPoints(wgs84, utm, 1, &x, &y, &z, 0), S_OK) << VOQError::VOQGetLastError();
  EXPECT_NEAR(x, 500000.0 * 1000.0, 10.0) << "millimetres, within a centimetre";
  EXPECT_NEAR(y, 4982950.40 * 1000.0, 10.0);
  EXPECT_EQ(z, 12.5) << "no height is converted into a 2-D system";

  // Starts from the output of the first call, so an error in either direction would show.
  ASSERT_EQ(services_->TransformPoints(utm, wgs84, 1, &x, &y, &z, 0), S_OK);
  // A billionth of a degree of latitude is about a tenth of a millimetre on the ground.
  EXPECT_NEAR(x / kDeg, 45.0, 1e-9) << "latitude back, within 1e-9 degrees";
  EXPECT_NEAR(y / kDeg, 3.0, 1e-9);
}

TEST_F(GLServices, TheSameSystemLeavesPointsUntouched) {
  VOQIGLCRS_var a = Crs("EPSG:4326"), b = Crs("+proj=longlat +datum=WGS84 +no_defs");
  // No angle could be 1e300 radians, so a real conversion would have to refuse the second point.
  // Equal systems are recognised first, and the exact comparisons below hold because no arithmetic
  // is done.
  double x[] = {0.1234567890123, 1e300}, y[] = {-2.5, 7.0}, z[] = {1.0, -5.0};
  ASSERT_EQ(services_->TransformPoints(a, b, 2, x, y, z, 0), S_OK);
  EXPECT_EQ(x[0], 0.1234567890123);
  EXPECT_EQ(x[1], 1e300) << "not even checked: nothing is converted";
  EXPECT_EQ(y[0], -2.5);
  EXPECT_EQ(z[1], -5.0);
}

TEST_F(GLServices, LengthsAreMillimetresWhateverTheSystemsUnit) {
  // New York Long Island in US survey feet into UTM 18N in metres: the services' millimetres
  // on both sides give what PROJ gives in the systems' own units, scaled.
  const double ftUS = 1200.0 / 3937.0;  // metres
  VOQIGLCRS_var feet = Crs("EPSG:2263"), metres = Crs("EPSG:32618");
  // One million US survey feet are 304800.6096 m, passed as 304800609.6 mm; the 200000 feet north
  // become 60960121.92 mm. Passing feet here would put the point somewhere else, as the services
  // do the scaling to the system's unit themselves.
  double x = 1000000.0 * ftUS * 1000.0, y = 200000.0 * ftUS * 1000.0;
  // A null z is accepted when there are no heights to convert.
  ASSERT_EQ(services_->TransformPoints(feet, metres, 1, &x, &y, nullptr, 0), S_OK);
  EXPECT_NEAR(x, 589261.435264 * 1000.0, 1.0);
  EXPECT_NEAR(y, 4507725.590622 * 1000.0, 1.0);
}

TEST_F(GLServices, HeightsConvertOnlyBetweenTwoSystemsOfTypeFive) {
  // NAVD88 heights (EPSG:5703) into NAVD88 depths (EPSG:6357): z changes sign, without a
  // geoid grid.
  struct Case {
    const char* source;
    const char* target;
    double z;  // expected z of an input z of 2500 mm
  } cases[] = {
      {"EPSG:32618+5703", "EPSG:32618+6357", -2500.0},
      {"EPSG:32618+5703", "EPSG:32618", 2500.0},
      {"EPSG:32618", "EPSG:32618+6357", 2500.0},
      {"EPSG:32618+5703", "EPSG:4326", 2500.0},
  };
  // In the last three rows only one side, or neither, carries a height system, or the target has
  // none: 2500 goes through unchanged and the call still succeeds. Callers cannot tell from the
  // result code that the height was not converted.
  for (const Case& c : cases) {
    double x = 500000000.0, y = 4500000000.0, z = 2500.0;
    ASSERT_EQ(services_->TransformPoints(Crs(c.source), Crs(c.target), 1, &x, &y, &z, 0), S_OK)
        << c.source << " -> " << c.target << ": " << VOQError::VOQGetLastError();
    EXPECT_NEAR(z, c.z, 1e-6) << c.source << " -> " << c.target;
  }
}

TEST_F(GLServices, AFailedConversionLeavesThePointsAndItsText) {
  VOQIGLCRS_var wgs84 = Crs("EPSG:4326"), utm = Crs("EPSG:32631");
  double x[] = {45.0 * kDeg, 95.0 * kDeg}, y[] = {3.0 * kDeg, 3.0 * kDeg};  // 95° N is off the globe
  VOQError::VOQSetLastError("");
  // All points or none: the first could be converted alone, but its radians must still be there
  // afterwards. Points are counted from 1 in the text.
  EXPECT_EQ(services_->TransformPoints(wgs84, utm, 2, x, y, nullptr, 0), E_FAIL);
  EXPECT_EQ(x[0], 45.0 * kDeg) << "the good point is not written either";
  EXPECT_EQ(x[1], 95.0 * kDeg);
  EXPECT_THAT(VOQError::VOQGetLastError(), HasSubstr("point 2 of 2"));

  EXPECT_EQ(services_->TransformPoints(wgs84, nullptr, 1, x, y, nullptr, 0), E_FAIL);
  EXPECT_EQ(services_->TransformPoints(wgs84, utm, -1, x, y, nullptr, 0), E_FAIL);
  // A last argument other than 0 is a bad argument, unlike the missing system and the negative
  // count above, which are plain failures.
  EXPECT_EQ(services_->TransformPoints(wgs84, utm, 1, x, y, nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(services_->TransformPoints(wgs84, Crs("EPSG:5720"), 1, x, y, nullptr, 0), E_FAIL)
      << "a vertical system alone has no position to convert into";
  // Zero points are a success, and the arrays may then be null.
  EXPECT_EQ(services_->TransformPoints(wgs84, utm, 0, nullptr, nullptr, nullptr, 0), S_OK);
  VOQFaultGuard fail("VOQIGLServices::TransformPoints");
  double gx = 45.0 * kDeg, gy = 3.0 * kDeg;
  EXPECT_EQ(services_->TransformPoints(wgs84, utm, 1, &gx, &gy, nullptr, 0), E_FAIL);
  EXPECT_EQ(gx, 45.0 * kDeg);
}

TEST_F(GLServices, ListsCarryEachSidesNumberOfValues) {
  VOQRawColldouble out{-1.0};
  // The same point twice, flattened as latitude, longitude, latitude, longitude.
  const VOQRawColldouble twoPoints{45.0 * kDeg, 3.0 * kDeg, 45.0 * kDeg, 3.0 * kDeg};
  ASSERT_EQ(services_->TransformListOfValues(Crs("EPSG:4326"), Crs("EPSG:32631"), twoPoints, out, 0), S_OK);
  // The result replaces the -1 in the list instead of being added to it. Lists count from 1, so
  // out[3] and out[4] are the easting and northing of the second point.
  ASSERT_EQ(out.Size(), 4);
  EXPECT_NEAR(out[3], 500000.0 * 1000.0, 10.0);
  EXPECT_NEAR(out[4], 4982950.40 * 1000.0, 10.0);

  // Two values a point in, three out: the height not given is 0.
  ASSERT_EQ(services_->TransformListOfValues(Crs("EPSG:4326"), Crs("EPSG:32631+5773"),
                                             VOQRawColldouble{45.0 * kDeg, 3.0 * kDeg}, out, 0),
            S_OK);
  ASSERT_EQ(out.Size(), 3);
  EXPECT_EQ(out[3], 0.0);

  out = VOQRawColldouble{-1.0};
  // The source carries heights and so takes three values a point; four values would leave one
  // over. The output keeps its old content on this failure.
  EXPECT_EQ(services_->TransformListOfValues(Crs("EPSG:32618+5703"), Crs("EPSG:32618"),
                                             VOQRawColldouble{1.0, 2.0, 3.0, 4.0}, out, 0),
            E_FAIL)
      << "four values are no whole number of three-value points";
  EXPECT_EQ(out, VOQRawColldouble{-1.0});
}

TEST_F(GLServices, ServicesCanBeMissing) {
  VOQFaultGuard missing("VOQGetGLServices");
  EXPECT_FALSE(VOQGetGLServices());
}

}  // namespace
