// What the geolocation services tell of a system for the image mappings: its projected test,
// its PROJ definition with options, the units of its axes, its display name and the lists of
// the EPSG database; and the conversion between PROJ definitions, against independent OGR
// figures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQGLServicesFixture.h"
#include "VOQIGLServices.h"
#include "VOQOgrConversion.h"

namespace {

using ::testing::HasSubstr;

constexpr double kDeg = std::numbers::pi / 180.0;
// NaN never compares equal, not even to itself, so results made from it are checked with
// std::isnan.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// These texts are inputs to conversions and also the expected output of GetPROJDefinition,
// compared character by character, so the order and spelling of the parameters matter.
constexpr const char* kUtm32 = "+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs";
constexpr const char* kUtm33 = "+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs";
constexpr const char* kLongLat = "+proj=longlat +datum=WGS84 +no_defs";

class GLDefinitions : public VOQGLServicesFixture {
 protected:
  // Converts between two definitions given with their projected tests and options.
  HRESULT Convert(const char* source, bool sourceProjected, int sourceOption, const char* target,
                  bool targetProjected, int targetOption, const VOQRawColldouble& in, VOQRawColldouble& out) {
    // Each side takes two options. The second is fixed at 0 here, since 1 is refused, as
    // WhatADefinedConversionRefuses shows with its options (0, 1).
    return services_->TransformListOfDefinedValues(source, sourceProjected, sourceOption, 0, target, targetProjected,
                                                   targetOption, 0, in, out);
  }
};

TEST_F(GLDefinitions, TheProjectedTestTellsLengthsFromAngles) {
  struct Case {
    const char* id;
    bool projected;
  } cases[] = {
      {"EPSG:4326", false},      {"EPSG:4979", false},     {"EPSG:4326+5773", false},  // angles
      {"EPSG:32632", true},      {"EPSG:2154+5720", true}, {"EPSG:4978", true},  // lengths, geocentric too
      {"EPSG:5720", true},       {kLongLat, false},        {kUtm32, true},
  };
  // The test asks whether the axes count lengths, not whether there is a map projection.
  // Geocentric and height systems therefore answer true, and a compound on a geographic base
  // answers false.
  for (const Case& c : cases) EXPECT_EQ(Crs(c.id)->IsProjected(), c.projected) << c.id;
}

TEST_F(GLDefinitions, APROJDefinitionWithItsProjectedTestAndOptions) {
  struct Case {
    const char* id;
    const char* definition;
    bool projected;
    // The first option tells how many values a point has: 0 for two, 1 for three. EPSG:4326 and
    // EPSG:4979 share one text, so this option alone tells them apart.
    int first;
  } cases[] = {
      {"EPSG:32632", kUtm32, true, 0},
      {"EPSG:4326", kLongLat, false, 0},
      {"EPSG:4979", kLongLat, false, 1},  // three values a point, the same text
      {"EPSG:32632+5773", nullptr, true, 1},
  };
  for (const Case& c : cases) {
    VOQUnicodeString definition;
    // Starting from the opposite of the expected answer, and from -1 for the options, makes an
    // output that is never written fail its check.
    bool projected = !c.projected;
    int first = -1, second = -1;
    ASSERT_EQ(services_->GetPROJDefinition(Crs(c.id), definition, projected, first, second), S_OK) << c.id;
    // A row without a definition leaves the exact text open; the check for +proj= below still
    // applies to it.
    if (c.definition) {
      EXPECT_EQ(definition, c.definition) << c.id;
    }
    EXPECT_THAT(definition.str(), HasSubstr("+proj=")) << c.id;
    EXPECT_EQ(projected, c.projected) << c.id;
    EXPECT_EQ(first, c.first) << c.id;
    EXPECT_EQ(second, 0) << c.id;
  }
  VOQUnicodeString untouched("untouched");
  bool projected = false;
  int first = 7, second = 7;
  EXPECT_EQ(services_->GetPROJDefinition(nullptr, untouched, projected, first, second), E_FAIL);
  // With this fault point armed, a request that would otherwise succeed must return E_FAIL. It
  // comes after the calls that have to work, and the outputs must again keep their earlier values.
  VOQFaultGuard fault("VOQIGLServices::GetPROJDefinition");
  EXPECT_EQ(services_->GetPROJDefinition(Crs("EPSG:32632"), untouched, projected, first, second), E_FAIL);
  EXPECT_EQ(untouched, "untouched");
  EXPECT_EQ(first, 7);
}

TEST_F(GLDefinitions, AxisUnitCodesFollowTheCoordinates) {
  struct Case {
    const char* id;
    // One code per axis in coordinate order, so the length of the list is also the number of
    // values per point. -1 stands for a unit without an EPSG code and still takes its place.
    std::vector<int> codes;
  } cases[] = {
      {"EPSG:32632", {9001, 9001}},
      {"EPSG:2263", {9003, 9003}},  // US survey feet
      {"EPSG:4326", {9122, 9122}},
      {"EPSG:4979", {9122, 9122, 9001}},  // the ellipsoidal height in metres
      {"EPSG:4978", {9001, 9001, 9001}},
      {"EPSG:2154+5720", {9001, 9001, 9001}},
      {"EPSG:5720", {9001}},
      {"+proj=utm +zone=32 +datum=WGS84 +units=us-ft", {9003, 9003}},
      {"+proj=utm +zone=32 +datum=WGS84 +to_meter=2.5", {-1, -1}},  // a unit of no EPSG code
  };
  for (const Case& c : cases) {
    // The stale 42 must be replaced: a result appended to the list would be one entry too long.
    VOQRawCollint codes{42};
    ASSERT_EQ(services_->GetAxisUnitCodes(Crs(c.id), codes), S_OK) << c.id;
    EXPECT_EQ(codes.data(), c.codes) << c.id;
  }
  VOQRawCollint untouched{42};
  EXPECT_EQ(services_->GetAxisUnitCodes(nullptr, untouched), E_FAIL);
  EXPECT_EQ(untouched, VOQRawCollint{42});
}

TEST_F(GLDefinitions, DisplayNamesAndTheListsOfTheDatabase) {
  VOQUnicodeString name;
  ASSERT_EQ(services_->GetCRSDisplayName("EPSG:32632", name), S_OK);
  EXPECT_EQ(name, "WGS 84 / UTM zone 32N");
  ASSERT_EQ(services_->GetCRSDisplayName("EPSG:2154+5720", name), S_OK) << "not in the database: made";
  // For a pair with no entry of its own, the name is put together from the names of the two parts,
  // joined by a plus sign.
  EXPECT_EQ(name, "RGF93 v1 / Lambert-93 + NGF-IGN69 height");
  name = "untouched";
  EXPECT_EQ(services_->GetCRSDisplayName("EPSG:999999", name), E_FAIL);
  EXPECT_EQ(name, "untouched");

  struct Case {
    // From the rows, 0 lists projected systems, 2 geographic 2-D ones and 3 compounds. Kind 1 is
    // refused with E_INVALIDARG further down.
    int kind;
    const char* member;
    const char* stranger;
  } cases[] = {
      {0, "EPSG:32632", "EPSG:4326"},
      {2, "EPSG:4326", "EPSG:4979"},  // 2-D only
      {3, "EPSG:5698", "EPSG:32632"},
  };
  for (const Case& c : cases) {
    VOQListValVOQUnicodeString ids;
    ASSERT_EQ(services_->ListCRSIdentifiers(c.kind, ids), S_OK) << c.kind;
    // Positions count from one, so 0 means the identifier is not in the list.
    EXPECT_GT(ids.Locate(c.member), 0) << c.kind;
    EXPECT_EQ(ids.Locate(c.stranger), 0) << c.kind;
    EXPECT_EQ(ids.Locate("EPSG:3785"), 0) << "deprecated systems are left out";
    long previous = -1;
    for (const VOQUnicodeString& id : ids) {
      // Skips the five characters of "EPSG:" so that codes compare as numbers; as text, EPSG:10000
      // would sort before EPSG:2000. The strict comparison below also rules out duplicates.
      const long code = std::stol(id.str().substr(5));
      EXPECT_LT(previous, code) << id.str() << " follows the order of the codes";
      previous = code;
    }
  }
  VOQListValVOQUnicodeString untouched{"x"};
  EXPECT_EQ(services_->ListCRSIdentifiers(1, untouched), E_INVALIDARG);
  EXPECT_EQ(untouched.Size(), 1);
  VOQFaultGuard fault("VOQIGLServices::ListCRSIdentifiers");
  EXPECT_EQ(services_->ListCRSIdentifiers(0, untouched), E_FAIL);
}

TEST_F(GLDefinitions, DefinitionsConvertModelUnitsInTheirAxisOrder) {
  // UTM 32 into UTM 33 in millimetres, as OGR does it in metres.
  double x = 700000.0, y = 5000000.0;
  // Converts x and y in place and in metres, which gives the reference figures for the service's
  // result.
  VOQOgrConvert("EPSG:32632", "EPSG:32633", x, y);
  VOQRawColldouble out;
  // Projected definitions take and return millimetres: 700000 m goes in as 700000000, and the
  // reference is multiplied by 1000 for the comparison.
  ASSERT_EQ(Convert(kUtm32, true, 0, kUtm33, true, 0, {700000000.0, 5000000000.0}, out), S_OK)
      << VOQError::VOQGetLastError();
  ASSERT_EQ(out.Size(), 2);
  // This collection counts from one, so out[1] is the first value. The tolerance is in
  // millimetres, making it one micrometre.
  EXPECT_NEAR(out[1], x * 1000.0, 1e-3);
  EXPECT_NEAR(out[2], y * 1000.0, 1e-3);

  // Longitude first, in radians, into UTM; and a definition in US survey feet takes millimetres.
  x = 9.5, y = 45.5;
  VOQOgrConvert("EPSG:4326", "EPSG:32632", x, y);
  // The reference helper takes degrees while the service takes radians for a geographic
  // definition, so 9.5° goes in as about 0.1658.
  ASSERT_EQ(Convert(kLongLat, false, 0, kUtm32, true, 0, {9.5 * kDeg, 45.5 * kDeg}, out), S_OK);
  EXPECT_NEAR(out[1], x * 1000.0, 1e-3);
  EXPECT_NEAR(out[2], y * 1000.0, 1e-3);
  const char* feet = "+proj=utm +zone=32 +datum=WGS84 +units=us-ft +no_defs";
  // The unit in the definition does not change what the caller passes: values stay in millimetres,
  // so the same numbers go in and come out although the source counts in feet.
  ASSERT_EQ(Convert(feet, true, 0, kUtm32, true, 0, {x * 1000.0, y * 1000.0}, out), S_OK);
  EXPECT_NEAR(out[1], x * 1000.0, 1e-3) << "the same place whatever unit the definition counts in";
  EXPECT_NEAR(out[2], y * 1000.0, 1e-3);
  ASSERT_EQ(Convert(kUtm32, true, 0, kLongLat, false, 0, {x * 1000.0, y * 1000.0}, out), S_OK);
  // In radians, 1e-10 is less than a millimetre on the ground.
  EXPECT_NEAR(out[1], 9.5 * kDeg, 1e-10);
  EXPECT_NEAR(out[2], 45.5 * kDeg, 1e-10);

  // Three values a point: the height is carried over; two into three gives 0.
  ASSERT_EQ(Convert(kLongLat, false, 1, kUtm32, true, 1, {9.5 * kDeg, 45.5 * kDeg, 1234.0}, out), S_OK);
  ASSERT_EQ(out.Size(), 3);
  EXPECT_EQ(out[3], 1234.0);
  ASSERT_EQ(Convert(kLongLat, false, 0, kUtm32, true, 1, {9.5 * kDeg, 45.5 * kDeg}, out), S_OK);
  ASSERT_EQ(out.Size(), 3);
  EXPECT_EQ(out[3], 0.0);
}

TEST_F(GLDefinitions, APointThatCannotBeConvertedIsMarkedNotRefused) {
  VOQRawColldouble out;
  // 95° N is off the globe; a point of NaN stays NaN; the good point is converted.
  ASSERT_EQ(Convert(kLongLat, false, 0, kUtm32, true, 0,
                    {9.0 * kDeg, 95.0 * kDeg, kNaN, 45.0 * kDeg, 9.0 * kDeg, 45.0 * kDeg}, out),
            S_OK);
  ASSERT_EQ(out.Size(), 6);
  // Infinity marks a point whose conversion failed, while NaN in the input stays NaN, so a caller
  // can tell the two apart. Both keep their places, and later points stay aligned with the input.
  EXPECT_TRUE(std::isinf(out[1]) && std::isinf(out[2]));
  EXPECT_TRUE(std::isnan(out[3]) && std::isnan(out[4]));
  // 9° E is the central meridian of zone 32, so the easting is 500000 m, or 500000000 mm.
  EXPECT_NEAR(out[5], 500000000.0, 1e-3);
}

TEST_F(GLDefinitions, WhatADefinedConversionRefuses) {
  struct Case {
    const char* why;
    const char* source;
    bool sourceProjected;
    int first, second;
    const char* target;
    VOQRawColldouble in;
    // Options out of range and a projected flag that contradicts the definition give E_INVALIDARG.
    // A definition that yields no system, or values that do not fill whole points, gives E_FAIL.
    HRESULT result;
  } cases[] = {
      {"options (2, 0)", kUtm32, true, 2, 0, kUtm33, {1.0, 2.0}, E_INVALIDARG},
      {"options (0, 1)", kUtm32, true, 0, 1, kUtm33, {1.0, 2.0}, E_INVALIDARG},
      {"a geographic definition given as projected", kLongLat, true, 0, 0, kUtm33, {0.1, 0.7}, E_INVALIDARG},
      {"a projected definition given as geographic", kUtm32, false, 0, 0, kUtm33, {1.0, 2.0}, E_INVALIDARG},
      {"no system", "+proj=nothing", true, 0, 0, kUtm33, {1.0, 2.0}, E_FAIL},
      {"no whole number of points", kUtm32, true, 0, 0, kUtm33, {1.0, 2.0, 3.0}, E_FAIL},
  };
  for (const Case& c : cases) {
    VOQRawColldouble out{-1.0};
    // Emptied before each call, so that a text found afterwards must come from this refusal and
    // not from an earlier row.
    VOQError::VOQSetLastError("");
    EXPECT_EQ(services_->TransformListOfDefinedValues(c.source, c.sourceProjected, c.first, c.second, c.target, true, 0,
                                                      0, c.in, out),
              c.result)
        << c.why;
    // A refused call must leave the caller's list alone; the seeded -1 would reveal a clear or a
    // partial write.
    EXPECT_EQ(out, VOQRawColldouble{-1.0}) << c.why;
    EXPECT_NE(VOQError::VOQGetLastError(), "") << c.why << ": a text for the caller";
  }
  VOQFaultGuard fault("VOQIGLServices::TransformListOfDefinedValues");
  VOQRawColldouble out;
  // The arguments have the same form as in the conversions that succeed, so the failure comes from
  // the armed fault point.
  EXPECT_EQ(Convert(kUtm32, true, 0, kUtm33, true, 0, {1.0, 2.0}, out), E_FAIL);
}

}  // namespace
