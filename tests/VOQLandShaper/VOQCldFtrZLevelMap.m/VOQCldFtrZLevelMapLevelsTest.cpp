// The Z-level map's levels: the stepped majors and minors within the altitudes, the other
// altitudes, the altitude frame (origin, geolocation), and the other-altitude parameters.
#include <cmath>
#include <string>
#include <vector>

#include "VOQZLevelMapFixture.h"

namespace {

// Both ends are included: Ramp(5, 95, 10) gives the ten values 5 to 95. The 1e-9 keeps the last
// value when repeated addition overshoots it slightly. `by` must be positive, or the loop does not
// end.
std::vector<double> Ramp(double from, double to, double by) {
  std::vector<double> v;
  for (double x = from; x <= to + 1e-9; x += by) v.push_back(x);
  return v;
}

// Used for failure messages only; std::to_string prints six decimals, so differences below that do
// not show.
std::string Show(const VOQRawColldouble& list) {
  std::string s;
  for (double v : list) s += std::to_string(v) + " ";
  return s;
}

void ExpectLevels(const VOQRawColldouble& got, const std::vector<double>& expected, const std::string& what) {
  // The sizes must agree before the loop, since it indexes both lists; a mismatch leaves this
  // helper and the caller goes on. VOQRawColldouble counts from 1 and the vector from 0, hence i -
  // 1.
  ASSERT_EQ(got.Size(), static_cast<int>(expected.size())) << what << ": " << Show(got);
  for (int i = 1; i <= got.Size(); ++i) EXPECT_NEAR(got[i], expected[i - 1], 1e-9) << what << " level " << i;
}

// Inputs from z 0 to 95; the altitudes are parameters, so the map has its parameters.
class VOQCldFtrZLevelMapLevelsTest : public VOQZLevelMapFixture {
 protected:
  void SetUp() override {
    VOQZLevelMapFixture::SetUp();
    ASSERT_EQ(map_->InitParameters(), S_OK);
    SetInputsOnly({Input(0, 0, 0, 1000, 1000, 95)});
  }
  // Writes each of the five stepping settings, so a table case inherits none of them from the case
  // before it.
  void Settings(double lowerDistance, double step, double upper, double lower, int minors) {
    ASSERT_EQ(map_->SetLowerDistance(lowerDistance), S_OK);
    ASSERT_EQ(map_->SetStep(step), S_OK);
    ASSERT_EQ(map_->SetUpperAltitude(upper), S_OK);
    ASSERT_EQ(map_->SetLowerAltitude(lower), S_OK);
    ASSERT_EQ(map_->SetMinorPlaneCount(minors), S_OK);
  }
  // Makes the map use `values` as other altitudes, with `count` as their number.
  void OtherAltitudes(int count, const std::vector<double>& values) {
    ASSERT_EQ(map_->SetIsOtherAltitudes(true), S_OK);
    VOQIZvrParm_var countParm;
    ASSERT_EQ(map_->GetNbOfOtherAltitudesParm(countParm), S_OK);
    // The count is first set to the number of values, because it decides how many parameters
    // CreateOtherAltitudesParms makes and how many GetOtherAltitudesParms returns. The count under
    // test is written last, once the values are stored.
    Valuate(countParm, static_cast<int>(values.size()));
    ASSERT_EQ(map_->CreateOtherAltitudesParms(), S_OK);
    VOQListValVOQISpecObject_var parms;
    ASSERT_EQ(map_->GetOtherAltitudesParms(parms), S_OK);
    // The returned list holds the altitudes without the count parameter, so parms[1] takes
    // values[0].
    for (int i = 1; i <= parms.Size(); ++i) Valuate(VOQIZvrParm_var(parms[i]), values[static_cast<std::size_t>(i - 1)]);
    Valuate(countParm, count);
  }
};

TEST_F(VOQCldFtrZLevelMapLevelsTest, SteppedLevelsWithinTheAltitudes) {
  struct Case {
    const char* why;
    double lowerDistance, step, upper, lower;
    int minors;
    HRESULT status;
    std::vector<double> majors, minorLevels;
  };
  // One minor halves each gap of 10, giving 5, 15 and so on. The last, 95, lies above the last
  // major 90 and is kept because the inputs reach exactly 95.
  std::vector<double> minorsEvery10From5 = Ramp(5, 95, 10);
  // The start is treated differently from each side. From 25 with step 10 it goes down to 5, as
  // the next step would be -5; from 10 it stays, as the next would be 0, the lower altitude
  // itself. From -10 it goes up to 0 and keeps it. Minors are step / (count + 1) apart: three
  // minors give 2.5, so the range 32 to 38 holds 32.5, 35 and 37.5.
  const Case cases[] = {
      {"aligned on 0, one minor per gap, one above the last major", 0, 10, 100, 0, 1, S_OK, Ramp(0, 90, 10),
       minorsEvery10From5},
      {"a start inside the range moves down while a step below stays above the lower altitude", 25, 10, 100, 0, 0, S_OK,
       Ramp(5, 95, 10), {}},
      {"a start from above makes no level on the lower altitude itself", 10, 10, 100, 0, 0, S_OK, Ramp(10, 90, 10), {}},
      {"a start below moves up to the first level at or above the lower altitude", -10, 10, 100, 0, 0, S_OK,
       Ramp(0, 90, 10), {}},
      {"minors below the first major reach down to the lower altitude", 25, 10, 100, 0, 1, S_OK, Ramp(5, 95, 10),
       Ramp(0, 90, 10)},
      {"the upper altitude is clamped to the inputs", 0, 20, 1000, -1000, 0, S_OK, Ramp(0, 80, 20), {}},
      {"a step of 0 makes nothing", 0, 0, 100, 0, 1, E_FAIL, {}, {}},
      {"a negative step makes nothing", 0, -10, 100, 0, 1, E_FAIL, {}, {}},
      {"an upper altitude below the lower one makes nothing", 0, 10, 20, 30, 1, E_FAIL, {}, {}},
      // The alignment and the count are closed forms: far starts answer at once.
      {"a start 1e15 above with step 1 aligns as stepping down one at a time would", 1e15, 1, 100, 0, 0, S_OK,
       Ramp(1, 95, 1), {}},
      {"a start 1e15 below with step 1", -1e15, 1, 100, 0, 0, S_OK, Ramp(0, 95, 1), {}},
      {"a step of 1e-9 would make 95e9 majors", 0, 1e-9, 100, 0, 0, E_FAIL, {}, {}},
      {"200000 minors per gap would make too many minors", 0, 10, 100, 0, 200000, E_FAIL, {}, {}},
      // No major within a range narrower than the step: each minor once, inside the range.
      {"a range narrower than the step gives its minors once", 0, 10, 38, 32, 3, S_OK, {}, {32.5, 35.0, 37.5}},
      {"a minor outside the narrow range is left out", 0, 10, 33, 31, 1, S_OK, {}, {}},
      {"a level on the lower altitude reached from below, with the minors above it", 0, 10, 34, 30, 4, S_OK, {30.0},
       {32.0, 34.0}},
  };
  for (const Case& c : cases) {
    Settings(c.lowerDistance, c.step, c.upper, c.lower, c.minors);
    // The lists start non-empty, so the failing cases, which expect empty lists, also prove that
    // GetLevels clears its outputs when it fails.
    VOQRawColldouble majors{-1.0}, minors{-1.0};
    EXPECT_EQ(map_->GetLevels(majors, minors), c.status) << c.why;
    ExpectLevels(majors, c.majors, std::string(c.why) + ", majors");
    ExpectLevels(minors, c.minorLevels, std::string(c.why) + ", minors");
  }
}

TEST_F(VOQCldFtrZLevelMapLevelsTest, LevelsAreModelHeightsOfTheOriginsAndTheGeolocationsFrame) {
  // Map altitudes are model heights + G - z0: with G = 1000 and z0 = 5 the inputs span
  // 995 to 1090, and the level at map altitude 1000 lies at model height 5.
  Geolocate({500000.0, 4500000.0, 1000.0});
  // The origin's height 5 is the z0 of the shift; its x and y play no part in the altitudes.
  ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObject(Access().get(), VOQString("Origin"), PointFeature({3, 4, 5})), S_OK);
  double zmin = 0.0, zmax = 0.0;
  ASSERT_EQ(map_->GetAltitudeRange(zmin, zmax), S_OK);
  EXPECT_DOUBLE_EQ(zmin, 995.0);
  EXPECT_DOUBLE_EQ(zmax, 1090.0);
  // The limits 0 and 2000 are map altitudes and are clamped to 995 and 1090. The start 0 moves up
  // to 1000, the first multiple of 10 in that range, which is model height 1000 + 5 - 1000 = 5;
  // 1090 becomes 95.
  Settings(0, 10, 2000, 0, 0);
  VOQRawColldouble majors, minors;
  EXPECT_EQ(map_->GetLevels(majors, minors), S_OK);
  ExpectLevels(majors, Ramp(5, 95, 10), "map altitudes 1000 to 1090");

  OtherAltitudes(3, {12, 47, 80});
  EXPECT_EQ(map_->GetLevels(majors, minors), S_OK);
  // Altitude 12 becomes model height -983, far below the inputs at 0 to 95. Other altitudes are
  // shifted like stepped ones but not clamped to the inputs.
  ExpectLevels(majors, {12 + 5 - 1000.0, 47 + 5 - 1000.0, 80 + 5 - 1000.0}, "other altitudes");
  EXPECT_EQ(minors.Size(), 0);
}

TEST_F(VOQCldFtrZLevelMapLevelsTest, OtherAltitudesReplaceTheSteppedLevels) {
  // Valid stepped settings with one minor per gap are left in place, so the empty minor list shows
  // that they are ignored while other altitudes are in use.
  Settings(0, 10, 100, 0, 1);
  OtherAltitudes(3, {12, 47, 80});
  VOQRawColldouble majors, minors;
  EXPECT_EQ(map_->GetLevels(majors, minors), S_OK);
  ExpectLevels(majors, {12, 47, 80}, "no origin, no geolocation: no shift");
  EXPECT_EQ(minors.Size(), 0);

  VOQIZvrParm_var count;
  ASSERT_EQ(map_->GetNbOfOtherAltitudesParm(count), S_OK);
  // Three altitude parameters exist, so a count of 4 cannot be met. The call fails and empties its
  // lists instead of returning the three it could read.
  Valuate(count, 4);
  majors = {1.0};
  EXPECT_EQ(map_->GetLevels(majors, minors), E_FAIL) << "a count above the parameters";
  EXPECT_EQ(majors.Size(), 0);
  VOQListValVOQISpecObject_var parms;
  EXPECT_EQ(map_->GetOtherAltitudesParms(parms), E_FAIL);
  EXPECT_EQ(parms.Size(), 0);
}

TEST_F(VOQCldFtrZLevelMapLevelsTest, NoLevelsWithoutInputsAndAnUnreadableOriginStillShiftsByZero) {
  Settings(0, 10, 100, 0, 0);
  SetInputsOnly({});
  VOQRawColldouble majors{1.0}, minors{1.0};
  EXPECT_EQ(map_->GetLevels(majors, minors), E_FAIL);
  EXPECT_EQ(majors.Size() + minors.Size(), 0);
  double zmin = 1.0, zmax = 1.0;
  EXPECT_EQ(map_->GetAltitudeRange(zmin, zmax), E_FAIL);
  // The range is reset to 0 on failure, not left at what the caller passed in.
  EXPECT_EQ(zmin, 0.0);
  EXPECT_EQ(zmax, 0.0);

  // An origin whose geometry is a cloud, not a point.
  SetInputsOnly({Input(0, 0, 0, 10, 10, 95)});
  ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObject(Access().get(), VOQString("Origin"), Input(1, 1, 50, 2, 2, 50)),
            S_OK);
  VOQMathPoint origin(7, 7, 7);
  EXPECT_EQ(map_->GetOrigin(origin), E_FAIL);
  EXPECT_EQ(origin.GetZ(), 0.0);
  // Read before GetLevels, which reads the origin again and could add to the number.
  EXPECT_EQ(Reports(), 1);
  // Here a failing status comes with usable levels: the height falls back to 0 and the majors are
  // still computed. E_FAIL from GetLevels therefore does not imply empty lists.
  EXPECT_EQ(map_->GetLevels(majors, minors), E_FAIL) << "the origin's failure";
  ExpectLevels(majors, Ramp(0, 90, 10), "z0 = 0");
}

TEST_F(VOQCldFtrZLevelMapLevelsTest, TheOriginIsItsPointOrTheLowCornerOfTheInputs) {
  // The low corner is taken per coordinate over both inputs: x 50 comes from the second and y 200
  // from the first, so the corner belongs to neither of them. The lowest z, 10, is not used.
  SetInputsOnly({Input(100, 200, 10, 300, 400, 95), Input(50, 250, 20, 60, 260, 30)});
  VOQMathPoint origin;
  EXPECT_EQ(map_->GetOrigin(origin), S_OK);
  EXPECT_EQ(origin.GetX(), 50.0);
  EXPECT_EQ(origin.GetY(), 200.0);
  EXPECT_EQ(origin.GetZ(), 0.0) << "without an origin point the height is 0";
  ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObject(Access().get(), VOQString("Origin"), PointFeature({1, 2, 3})), S_OK);
  EXPECT_EQ(map_->GetOrigin(origin), S_OK);
  // Packs the three coordinates into one number: 1, 2 and 3 give 123, so swapped coordinates would
  // show.
  EXPECT_EQ(origin.GetX() * 100 + origin.GetY() * 10 + origin.GetZ(), 123.0);
  VOQISpecObject_var spec;
  EXPECT_EQ(map_->GetOriginSpec(spec), S_OK);
  EXPECT_TRUE(spec);
  SetInputsOnly({});
  // Setting a null object removes the origin point, which leaves neither of the two sources for
  // the position.
  ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObject(Access().get(), VOQString("Origin"), VOQISpecObject_var()), S_OK);
  origin = VOQMathPoint(9, 9, 9);
  EXPECT_EQ(map_->GetOrigin(origin), S_OK) << "no origin and no inputs";
  EXPECT_EQ(origin.GetX() + origin.GetY() + origin.GetZ(), 0.0);
}

TEST_F(VOQCldFtrZLevelMapLevelsTest, OtherAltitudeParametersAreMadeAndSpreadOverSixths) {
  VOQIZvrParm_var count;
  ASSERT_EQ(map_->GetNbOfOtherAltitudesParm(count), S_OK);
  Valuate(count, 3);
  ASSERT_EQ(map_->CreateOtherAltitudesParms(), S_OK);
  VOQListValVOQISpecObject_var parms;
  ASSERT_EQ(map_->GetOtherAltitudesParms(parms), S_OK);
  ASSERT_EQ(parms.Size(), 3);
  for (int i = 1; i <= 3; ++i) {
    VOQIZvrParm_var p = parms[i];
    ASSERT_TRUE(p);
    EXPECT_STREQ(p->GetName().ConvertToChar(), "OtherAltitudes");
    EXPECT_EQ(StoredValue(p), 0.0);
  }
  ASSERT_EQ(map_->CreateOtherAltitudesParms(), S_OK) << "a list long enough";
  // The stored list holds the count parameter first and the altitudes after it, so three altitudes
  // make a size of 4.
  EXPECT_EQ(Access()->GetListSize(Key("OtherAltitudesParm")), 4) << "is left as it is";

  // Two in use on the range 0 to 60: one and two sixths, each ranged over the inputs.
  SetInputsOnly({Input(0, 0, 0, 10, 10, 60)});
  // Lowering the count to 2 leaves the third parameter stored but out of use;
  // GetOtherAltitudesParms then returns two.
  Valuate(count, 2);
  ASSERT_EQ(map_->DistributeOtherAltitudes(), S_OK);
  ASSERT_EQ(map_->GetOtherAltitudesParms(parms), S_OK);
  ASSERT_EQ(parms.Size(), 2);
  for (int i = 1; i <= 2; ++i) {
    VOQIZvrParm_var p = parms[i];
    // The divisor is a fixed six, not the count plus one: 60 / 6 = 10, so the values are 10 and
    // 20. Even a fifth altitude, at 50, would stay inside the range.
    EXPECT_DOUBLE_EQ(StoredValue(p), 10.0 * i);
    const Range r = RangeOf(p);
    EXPECT_EQ(r.lower, 0.0);
    EXPECT_EQ(r.upper, 60.0);
    EXPECT_EQ(r.lowerFlag + r.upperFlag, 2) << "both bounds in force";
    EXPECT_EQ(r.step, 1.0) << "the parameter scale of a standard model";
  }

  // A count of 6 is refused before the list grows, so its size stays 4.
  Valuate(count, 6);
  EXPECT_EQ(map_->CreateOtherAltitudesParms(), E_FAIL) << "more than the five altitudes a map has";
  EXPECT_EQ(Access()->GetListSize(Key("OtherAltitudesParm")), 4);
}

TEST_F(VOQCldFtrZLevelMapLevelsTest, ACountThatIsNoParameterCountsNone) {
  // An object that is not a parameter stands where the count belongs, at the head of the list. The
  // readers must reject it, and creation must not add altitudes behind it.
  VOQListValVOQISpecObject_var list{Make()};
  ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObjectList(Access().get(), VOQString("OtherAltitudesParm"), list), S_OK);
  int n = 9;
  EXPECT_EQ(map_->GetNbOfOtherAltitudes(n), E_FAIL);
  EXPECT_EQ(n, 0);
  VOQIZvrParm_var parm;
  EXPECT_EQ(map_->GetNbOfOtherAltitudesParm(parm), E_FAIL);
  EXPECT_FALSE(parm);
  EXPECT_EQ(map_->CreateOtherAltitudesParms(), E_FAIL);
  EXPECT_EQ(Access()->GetListSize(Key("OtherAltitudesParm")), 1) << "no length parameter is made";
  ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObjectList(Access().get(), VOQString("OtherAltitudesParm"), {}), S_OK);
  EXPECT_EQ(map_->GetNbOfOtherAltitudes(n), E_FAIL) << "an empty list";
  EXPECT_EQ(map_->CreateOtherAltitudesParms(), E_FAIL);
  EXPECT_EQ(Access()->GetListSize(Key("OtherAltitudesParm")), 0) << "nothing takes the count's place";
}

}  // namespace
