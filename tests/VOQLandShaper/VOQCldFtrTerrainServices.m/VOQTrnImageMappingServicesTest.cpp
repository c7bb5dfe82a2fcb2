// The image-mapping services' conversions: two corners from one CRS into another against
// independent OGR figures, the scaling flags, what is refused; units; CRS names and lists.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "VOQAssertionCount.h"
#include "VOQFaultPoints.h"
#include "VOQLandShaperExport.h"
#include "VOQMsgCatalog.h"
#include "VOQOgrConversion.h"
#include "VOQTrnImageMappingServices.h"

namespace {

using S = VOQTrnImageMappingServices;

constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingServices";
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kLongLat = "+proj=longlat +datum=WGS84 +no_defs";
constexpr const char* kUtm33 = "+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs";

// Counts what the services have recorded since the last clear, so the expected numbers grow within
// a test.
int Reports() { return VOQAssertionCount(kSource); }

// A point converted by OGR from `source` into `target`, in their own units.
VOQMathPoint2D Ogr(const char* source, const char* target, VOQMathPoint2D p) {
  // VOQOgrConvert changes its two coordinates in place, so it is given copies and the caller's
  // point stays as it was.
  double x = p.GetX(), y = p.GetY();
  VOQOgrConvert(source, target, x, y);
  return {x, y};
}

VOQMathPoint2D Scaled(const VOQMathPoint2D& p, double f) { return {p.GetX() * f, p.GetY() * f}; }

class VOQTrnImageMappingServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VOQIsPlatformInternalModule(), 1);
    VOQAssertionRecord::Clear();
  }
  void TearDown() override {
    // Any fault point still armed would make calls in the next test fail, so all are switched off
    // after each one.
    VOQFaultPoints::DisarmAll();
    VOQAssertionRecord::Clear();
  }
};

TEST_F(VOQTrnImageMappingServicesTest, AProj4TextBeginsWithProj) {
  EXPECT_TRUE(S::CRSDefinedByProj4("+proj=utm +zone=32"));
  // One leading space is enough to make the text an identifier instead of a definition, so callers
  // must not pad it.
  EXPECT_FALSE(S::CRSDefinedByProj4(" +proj=utm +zone=32")) << "only at the first position";
  EXPECT_FALSE(S::CRSDefinedByProj4("EPSG:32632"));
  EXPECT_FALSE(S::CRSDefinedByProj4(""));
}

// Each result is held against OGR's own conversion. Where a case's PROJ.4 text or compound CRS has
// a plain counterpart, OGR is asked with that EPSG code instead.
TEST_F(VOQTrnImageMappingServicesTest, CornersConvertWhereOGRPutsThem) {
  struct Case {
    const char* why;
    const char* source;
    const char* target;
    VOQMathPoint2D first, second;  // in the source's model units
    // With 0.001 a model unit is a millimetre: 700000000 units go to OGR as 700000 metres, and its
    // answer is divided by 0.001 to get back to units. A 0 stands for degrees, which are not
    // scaled.
    double in, out;                // the source's and target's metres per model unit (0: degrees)
    unsigned char sourceScaling;
    const char* ogrSource;  // the CRSs OGR is asked with
    const char* ogrTarget;
  } cases[] = {
      {"UTM 32 into UTM 33", "EPSG:32632", "EPSG:32633", {700000000.0, 5010000000.0}, {710000000.0, 5000000000.0},
       0.001, 0.001, 0, "EPSG:32632", "EPSG:32633"},
      {"degrees into UTM", "EPSG:4326", "EPSG:32632", {9.5, 45.5}, {9.75, 45.25}, 0.0, 0.001, 0, "EPSG:4326",
       "EPSG:32632"},
      {"UTM into degrees", "EPSG:32632", "EPSG:4326", {500000000.0, 5000000000.0}, {510000000.0, 4990000000.0},
       0.001, 0.0, 0, "EPSG:32632", "EPSG:4326"},
      {"a longlat PROJ.4 source in degrees, not scaled though asked", kLongLat, "EPSG:32632", {9.5, 45.5},
       {9.75, 45.25}, 0.0, 0.001, 1, "EPSG:4326", "EPSG:32632"},
      {"into a PROJ.4 target", "EPSG:4326", kUtm33, {14.5, 45.5}, {15.0, 45.0}, 0.0, 0.001, 0, "EPSG:4326",
       "EPSG:32633"},
      {"into a three-coordinate target: its heights are dropped", "EPSG:4326", "EPSG:32632+5773", {9.5, 45.5},
       {9.75, 45.25}, 0.0, 0.001, 0, "EPSG:4326", "EPSG:32632"},
  };
  for (const Case& c : cases) {
    VOQMathPoint2D first = c.first, second = c.second;
    // Starts with a text so that the empty message expected below shows that a successful call
    // clears it.
    VOQUnicodeString message("stale");
    ASSERT_EQ(S::ComputeModifiedPoints(c.source, c.target, first, second, message, c.sourceScaling, 0), S_OK)
        << c.why << ": " << message.str();
    EXPECT_EQ(message, "") << c.why;
    // Both corners are checked, each against the conversion of its own starting point.
    for (const auto& [got, given] : {std::pair{first, c.first}, std::pair{second, c.second}}) {
      const VOQMathPoint2D expected =
          Scaled(Ogr(c.ogrSource, c.ogrTarget, Scaled(given, c.in > 0.0 ? c.in : 1.0)), c.out > 0.0 ? 1.0 / c.out : 1.0);
      const double tolerance = c.out > 0.0 ? 1e-3 : 1e-9;  // a micrometre, or 1e-9 degree
      EXPECT_NEAR(got.GetX(), expected.GetX(), tolerance) << c.why;
      EXPECT_NEAR(got.GetY(), expected.GetY(), tolerance) << c.why;
    }
  }
  EXPECT_EQ(Reports(), 0);
}

TEST_F(VOQTrnImageMappingServicesTest, UTMThereAndBackStaysWithinAMillimetre) {
  const VOQMathPoint2D first0(700000000.0, 5010000000.0), second0(710000000.0, 5000000000.0);
  VOQMathPoint2D first = first0, second = second0;
  VOQUnicodeString message;
  ASSERT_EQ(S::ComputeModifiedPoints("EPSG:32632", "EPSG:32633", first, second, message, 0, 0), S_OK);
  // A million units of a millimetre are one kilometre. This makes sure that the first call really
  // moved the point, since a call that did nothing would pass the way back as well.
  EXPECT_GT(first.DistanceTo(first0), 1000000.0) << "another zone: kilometres away";
  // The points are converted in place, so this call starts from the results of the first.
  ASSERT_EQ(S::ComputeModifiedPoints("EPSG:32633", "EPSG:32632", first, second, message, 0, 0), S_OK);
  // The limit of 1.0 is in model units, that is one millimetre over both conversions together.
  EXPECT_LT(first.DistanceTo(first0), 1.0);
  EXPECT_LT(second.DistanceTo(second0), 1.0);
}

TEST_F(VOQTrnImageMappingServicesTest, ScalingFlagsTakeProjectedSidesInMetres) {
  // The one true answer, in metres; each case then asks for it in the unit its flags call for.
  const VOQMathPoint2D metres = Ogr("EPSG:32632", "EPSG:32633", {700000.0, 5010000.0});
  // A flag of 0 means model units, 1000 to the metre, and a flag of 1 means metres. The two flags
  // act on their own sides independently, so all four pairs are tried.
  struct Case {
    const char* target;
    unsigned char sourceScaling, targetScaling;
    double in;   // the input, in metres, times this
    double out;  // the result, in metres, times this
  } cases[] = {
      {"EPSG:32633", 0, 0, 1000.0, 1000.0},
      {"EPSG:32633", 1, 0, 1.0, 1000.0},
      {"EPSG:32633", 0, 1, 1000.0, 1.0},
      {"EPSG:32633", 1, 1, 1.0, 1.0},
      {kUtm33, 0, 1, 1000.0, 1.0},  // a projected PROJ.4 target scales as an identifier does
  };
  for (const Case& c : cases) {
    VOQMathPoint2D first(700000.0 * c.in, 5010000.0 * c.in), second = first;
    VOQUnicodeString message;
    ASSERT_EQ(S::ComputeModifiedPoints("EPSG:32632", c.target, first, second, message, c.sourceScaling,
                                       c.targetScaling),
              S_OK);
    // The tolerance is scaled with the result, so it is a millimetre in either unit: 1.0 at 1000
    // units to the metre, 0.001 in metres.
    EXPECT_NEAR(first.GetX(), metres.GetX() * c.out, 1e-3 * c.out)
        << c.target << " " << int(c.sourceScaling) << int(c.targetScaling);
    EXPECT_NEAR(second.GetY(), metres.GetY() * c.out, 1e-3 * c.out);
  }
  // A geographic target stays in degrees whatever its flag says.
  VOQMathPoint2D first(500000.0, 5000000.0), second = first;
  VOQUnicodeString message;
  ASSERT_EQ(S::ComputeModifiedPoints("EPSG:32632", "EPSG:4326", first, second, message, 1, 1), S_OK);
  // An easting of 500000 metres lies on the central meridian of UTM zone 32, which is 9 degrees
  // east, so the expected value needs no help from OGR.
  EXPECT_NEAR(first.GetX(), 9.0, 1e-9);
}

TEST_F(VOQTrnImageMappingServicesTest, PointsThatNeedNoConversionOrCannotHaveOneStayAsTheyWere) {
  // The expected text is read from the message catalog, so rewording it there does not break the
  // test; the check that follows makes sure that it was found at all.
  const std::string outside = VOQMsgCatalog::BuildMessage("VOQTrnImageMappingUICmd", "CRSConversionKeyMsgError").str();
  ASSERT_NE(outside, "");
  struct Case {
    const char* why;
    const char* source;
    const char* target;
    // Only the first corner varies. The second is a good point throughout, which shows that one
    // corner that cannot be converted keeps both from being changed.
    VOQMathPoint2D first;
    HRESULT result;
    std::string message;  // "?" for the platform's text, whatever it says
  } cases[] = {
      {"the same CRS written otherwise", "EPSG:32632", "+proj=utm +zone=32 +datum=WGS84 +units=m +no_defs",
       {1.0, 2.0}, S_FALSE, ""},
      {"off the globe: infinite", "EPSG:4326", "EPSG:32632", {9.0, 95.0}, E_FAIL, outside},
      {"not a number", "EPSG:4326", "EPSG:32632", {kNaN, 45.0}, E_FAIL, outside},
      {"an unknown identifier", "EPSG:999999", "EPSG:32632", {1.0, 2.0}, E_FAIL, ""},
      {"a vertical system alone", "EPSG:4326", "EPSG:5773", {9.0, 45.0}, E_FAIL, "?"},
      {"a PROJ.4 geographic text that does not say longlat", "+proj=latlong +datum=WGS84", "EPSG:32632",
       {9.0, 45.0}, E_INVALIDARG, "?"},
  };
  for (const Case& c : cases) {
    VOQMathPoint2D first = c.first, second(9.5, 45.5);
    // The old text must go in every case, also where the expected message is empty, as for an
    // unknown identifier.
    VOQUnicodeString message("stale");
    EXPECT_EQ(S::ComputeModifiedPoints(c.source, c.target, first, second, message, 0, 0), c.result) << c.why;
    if (c.message == "?") {
      EXPECT_NE(message, "") << c.why << ": the platform's text";
      EXPECT_NE(message, "stale") << c.why;
    } else {
      EXPECT_EQ(message.str(), c.message) << c.why;
    }
    // A NaN does not equal itself, so a first corner that was one is checked with isnan instead.
    EXPECT_TRUE(first.GetX() == c.first.GetX() || (std::isnan(first.GetX()) && std::isnan(c.first.GetX())))
        << c.why;
    EXPECT_EQ(second, VOQMathPoint2D(9.5, 45.5)) << c.why;
  }
  // Input that cannot be converted is answered through the result and the message, without a
  // report. The faults below are different: there the platform's own services fail, and each
  // failure is reported.
  EXPECT_EQ(Reports(), 0);

  VOQMathPoint2D first(9.0, 45.0), second(9.0, 45.0);
  VOQUnicodeString message;
  {
    // The guard lives in this block alone, so its fault is lifted before the next one is set.
    VOQFaultGuard fault("VOQIGLServices::GetPROJDefinition");
    EXPECT_EQ(S::ComputeModifiedPoints("EPSG:4326", "EPSG:32632", first, second, message, 0, 0), E_FAIL);
    EXPECT_EQ(Reports(), 1);
  }
  VOQFaultGuard noServices("VOQGetGLServices");
  // Without the services at all the result is E_UNEXPECTED instead of E_FAIL. The points are still
  // as they were after both failures.
  EXPECT_EQ(S::ComputeModifiedPoints("EPSG:4326", "EPSG:32632", first, second, message, 0, 0), E_UNEXPECTED);
  EXPECT_EQ(Reports(), 2);
  EXPECT_EQ(first, VOQMathPoint2D(9.0, 45.0));
}

TEST_F(VOQTrnImageMappingServicesTest, UnitsOfTheKnowledgeDictionary) {
  double r = -1.0;
  EXPECT_EQ(S::ConvertToMKSValue("METER", 2.5, r), S_OK);
  EXPECT_DOUBLE_EQ(r, 2.5);
  EXPECT_EQ(S::ConvertToMKSValue("FOOT", 10.0, r), S_OK);
  // A foot is 0.3048 metres, so 10 feet are 3.048, and the conversion back gives 10 again.
  EXPECT_DOUBLE_EQ(r, 3.048);
  EXPECT_EQ(S::ConvertMKSValueToUnit("FOOT", 3.048, r), S_OK);
  EXPECT_DOUBLE_EQ(r, 10.0);
  // Set back to -1 to show that a refused unit, whether empty or unknown, leaves the result
  // unwritten. Each of the two is reported.
  r = -1.0;
  EXPECT_EQ(S::ConvertToMKSValue("", 1.0, r), E_UNEXPECTED);
  EXPECT_EQ(S::ConvertMKSValueToUnit("FATHOMS", 1.0, r), E_UNEXPECTED);
  EXPECT_EQ(r, -1.0);
  EXPECT_EQ(Reports(), 2);

  VOQMathPoint2D p(1500.0, -250.0);
  // The flag 1 goes from model units to metres, dividing by 1000, and 0 goes back: 1500 becomes
  // 1.5 and then 1500 again. The point is changed in place.
  EXPECT_EQ(S::ConvertPointCoordinates(1, p), S_OK);
  EXPECT_DOUBLE_EQ(p.GetX(), 1.5);
  EXPECT_DOUBLE_EQ(p.GetY(), -0.25);
  EXPECT_EQ(S::ConvertPointCoordinates(0, p), S_OK);
  EXPECT_DOUBLE_EQ(p.GetX(), 1500.0);
}

TEST_F(VOQTrnImageMappingServicesTest, CRSNamesAndTheListsAUserChoosesFrom) {
  const VOQListValVOQUnicodeString ids = S::GetListCRSSourceIdentifier();
  ASSERT_GT(ids.Size(), 2);
  EXPECT_EQ(ids[1], "EPSG:4326") << "the default geodetic CRS first";
  EXPECT_EQ(ids[2], "EPSG:3857") << "then the default projected one";
  // Positions count from 1 and Locate gives 0 for an entry it does not find, so above 2 means
  // present and behind the two defaults.
  EXPECT_GT(ids.Locate("EPSG:32632"), 2);
  EXPECT_GT(ids.Locate("EPSG:5698"), 0) << "compounds too";
  // The search starts at position 2, past the default entry itself, so the 0 shows that the
  // identifier does not come again in the general list.
  EXPECT_EQ(ids.Locate("EPSG:4326", 2), 0) << "each once";
  // A set drops duplicates, so equal sizes mean that no identifier is listed twice.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), static_cast<std::size_t>(ids.Size()));

  const VOQListValVOQUnicodeString names = S::GetListCRSSourceName();
  EXPECT_EQ(names[1], "WGS 84");
  EXPECT_GT(names.Locate("WGS 84 / UTM zone 32N"), 0);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), static_cast<std::size_t>(names.Size()));

  // Name and identifier are converted both ways for the same system. A name or identifier that is
  // not known gives an empty text instead of an error.
  EXPECT_EQ(S::GetCRSIdentifier("WGS 84 / UTM zone 32N"), "EPSG:32632");
  EXPECT_EQ(S::GetCRSIdentifier("no such system"), "");
  EXPECT_EQ(S::GetCRSName("EPSG:32632"), "WGS 84 / UTM zone 32N");
  EXPECT_EQ(S::GetCRSName(kLongLat), VOQMsgCatalog::BuildMessage("VOQTrnImageMappingUICmd", "CRSDefinedByImage"));
  EXPECT_EQ(S::GetCRSName(kLongLat), "Defined by the image") << "the catalog's text, never the definition";
  EXPECT_EQ(S::GetCRSName("EPSG:999999"), "");

  // The guard lasts to the end of the test and so covers the four calls below. The identifier and
  // the name asked for are ones the lists above contain, so the empty answers come from the
  // missing services and not from the input.
  VOQFaultGuard noServices("VOQGetGLServices", -1);
  EXPECT_EQ(S::GetListCRSSourceIdentifier().Size(), 0);
  EXPECT_EQ(S::GetListCRSSourceName().Size(), 0);
  EXPECT_EQ(S::GetCRSIdentifier("WGS 84"), "");
  EXPECT_EQ(S::GetCRSName("EPSG:4326"), "");
}

}  // namespace
