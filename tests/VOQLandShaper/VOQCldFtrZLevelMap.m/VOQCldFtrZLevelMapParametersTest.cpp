// The Z-level map's knowledge parameters: what InitParameters makes, and the upgrade of the
// two earlier forms of the feature.
#include <string>

#include "VOQCldToleranceInitValue.h"
#include "VOQZLevelMapFixture.h"

namespace {

using VOQCldFtrZLevelMapParametersTest = VOQZLevelMapFixture;

TEST_F(VOQCldFtrZLevelMapParametersTest, TheParametersOfALargeModelAreSizedAThousandTimes) {
  // A scale of 100 sizes the parameters for 1000 standard models.
  ASSERT_EQ(VOQCldToleranceInitValue::SetScale(feature_, 100.0), S_OK);
  ASSERT_EQ(map_->InitParameters(), S_OK);
  // Lengths are multiplied by s, while counts, decimals and the angle are not: the major step 100
  // becomes 100000 but the number of minors stays 3.
  constexpr double s = 1000.0;
  struct Row {
    const char* key;
    VOQZvr::ParmType type;
    const char* title;
    double initial, lower, upper, step;
    int option1, option2;
  };
  // The rows after the first three follow the order in which the full group is made, as far as the
  // failure test further down depends on it: step, sag, then lower distance.
  const Row rows[] = {
      {"UpperAltitudeParm", VOQZvr::Length, "Upper altitude", 0, 0, 10000 * s, s, 2, 0},
      {"LowerAltitudeParm", VOQZvr::Length, "Lower altitude", 0, 0, 10000 * s, s, 1, 0},
      {"SmoothingAccuracyParm", VOQZvr::Length, "Smoothing accuracy", 0.1 * s, 0, 100 * s, 0.1 * s, 1, 0},
      {"MajorPlaneStepParm", VOQZvr::Length, "Step between major levels", 100 * s, 0, 1000 * s, s, 4, 0},
      {"SagParm", VOQZvr::Length, "Sag of surfaces", 0.1 * s, 0, 100 * s, 0.1 * s, 4, 0},
      {"MajorPlaneLowerDistanceParm", VOQZvr::Length, "Altitude the major levels align on", 0, 0, 10000 * s, 100 * s,
       0, 0},
      {"MinorPlaneNumberParm", VOQZvr::Integer, "Minor levels between two major levels", 3, 0, 1000, 1, 3, 0},
      {"LineMinLengthParm", VOQZvr::Length, "Shortest closed curve kept", 0, 0, 10000 * s, 0.1 * s, 1, 0},
      {"LineLabelsNbDecimalParm", VOQZvr::Integer, "Label decimals", 2, 0, 4, 1, 1, 0},
      {"LineLabelsFontSizeParm", VOQZvr::Length, "Label text size", s, s, 1000 * s, s, 1, 0},
      {"LineLabelsSpacingParm", VOQZvr::Length, "Distance between labels", s, 0, 100 * s, s, 1, 0},
      {"LineLabelsInterSpaceParm", VOQZvr::Length, "Space between labels", 0, 0, 100 * s, s, 1, 0},
      {"LineLabelsStartEndOffsetParm", VOQZvr::Length, "Unlabelled length at curve ends", 0, 0, 100 * s, s, 1, 0},
      {"LineLabelsMinLengthParm", VOQZvr::Length, "Shortest labelled curve", s, 0, 100 * s, s, 1, 0},
      {"RatedPointsNbDecimalParm", VOQZvr::Integer, "Spot height decimals", 2, 0, 4, 1, 1, 0},
      {"RatedPointsFontSizeParm", VOQZvr::Length, "Spot height text size", s, s, 1000 * s, s, 1, 0},
      {"RatedPointsIndentationParm", VOQZvr::Length, "Spot height text offset", 0, 0, 100 * s, s, 0, 0},
      {"RatedPointsOrientationParm", VOQZvr::Angle, "Spot height text angle", 0, 0, 360, 1, 1, 1},
      {"RatedPointGridStepParm", VOQZvr::Length, "Spot height grid step", 50 * s, 0, 1000 * s, s, 3, 0},
  };
  for (const Row& r : rows) {
    const VOQIZvrParm_var parm = Parm(r.key);
    // Stops at the first missing parameter, since the lines below dereference it.
    ASSERT_TRUE(parm) << r.key;
    EXPECT_EQ(parm->GetParmType(), r.type) << r.key;
    EXPECT_STREQ(parm->GetTitle().ConvertToChar(), r.title) << r.key;
    EXPECT_DOUBLE_EQ(StoredValue(parm), r.initial) << r.key;
    const Range range = RangeOf(parm);
    EXPECT_DOUBLE_EQ(range.lower, r.lower) << r.key;
    EXPECT_DOUBLE_EQ(range.upper, r.upper) << r.key;
    EXPECT_DOUBLE_EQ(range.step, r.step) << r.key;
    int o1 = -1, o2 = -1;
    parm->GetOptions(o1, o2);
    // Compares both options at once as a two-digit number, such as 11 for 1 and 1. It is
    // unambiguous while the expected options are single digits, and the start values of -1 cannot
    // match a row.
    EXPECT_EQ(o1 * 10 + o2, r.option1 * 10 + r.option2) << r.key;
  }
  EXPECT_FALSE(Parm("MajorPlaneNumberParm")) << "read by the upgrade only, never made";

  EXPECT_EQ(Integer("IsOtherAltitudes"), 0);
  // A new map stores the count parameter alone. Its value is already 1, but no altitude parameter
  // exists until CreateOtherAltitudesParms is called.
  ASSERT_EQ(Access()->GetListSize(Key("OtherAltitudesParm")), 1);
  VOQIZvrParm_var count = VOQIZvrParm_var(Access()->GetSpecObject(Key("OtherAltitudesParm"), 1));
  ASSERT_TRUE(count);
  EXPECT_EQ(count->GetParmType(), VOQZvr::Integer);
  EXPECT_STREQ(count->GetName().ConvertToChar(), "NbOfOtherAltitudes");
  EXPECT_EQ(StoredValue(count), 1.0);
  const Range range = RangeOf(count);
  EXPECT_EQ(range.lower, 1.0);
  // The same limit of five that CreateOtherAltitudesParms applies to the count.
  EXPECT_EQ(range.upper, 5.0);
}

TEST_F(VOQCldFtrZLevelMapParametersTest, AStandardModelUsesItsScaleAsItIs) {
  ASSERT_EQ(map_->InitParameters(), S_OK);
  EXPECT_DOUBLE_EQ(StoredValue(Parm("MajorPlaneStepParm")), 100.0);
  EXPECT_DOUBLE_EQ(StoredValue(Parm("SagParm")), 0.1);
  // A second InitParameters replaces the earlier values, so the new scale takes effect: 100 * 10 =
  // 1000. A scale of 10 is used as it is, unlike 100, which sizes by 1000.
  ASSERT_EQ(VOQCldToleranceInitValue::SetScale(feature_, 10.0), S_OK);
  ASSERT_EQ(map_->InitParameters(), S_OK);
  EXPECT_DOUBLE_EQ(StoredValue(Parm("MajorPlaneStepParm")), 1000.0) << "only 100 is taken as 1000";
}

TEST_F(VOQCldFtrZLevelMapParametersTest, AParameterThatCannotBeMadeStopsTheCreation) {
  // Set to 1 beforehand so that the 0 read after the failure shows that InitParameters wrote it.
  SetInteger("IsOtherAltitudes", 1);
  {
    VOQFaultGuard fail("VOQIZvrParmFactory::Create", -1);
    EXPECT_EQ(map_->InitParameters(), E_FAIL);
  }
  EXPECT_EQ(Integer("IsOtherAltitudes"), 0) << "written whatever the creation gave";
  // Not even the count is made, so the list stays empty and no other object takes its first place.
  EXPECT_EQ(Access()->GetListSize(Key("OtherAltitudesParm")), 0);
  EXPECT_FALSE(Parm("UpperAltitudeParm"));
  EXPECT_FALSE(Parm("SagParm")) << "the full group is not made after a failure";

  // The three altitudes and the count come first, then the full group: its third parameter
  // is the seventh made. The two before it stay.
  VOQFaultGuard fail("VOQIZvrParmFactory::Create", -1, 7);
  EXPECT_EQ(map_->InitParameters(), E_FAIL);
  // Creation stops without undoing what it made: the step was the fifth parameter and the sag the
  // sixth. The lower distance fails as the seventh, and the last of the group is not reached.
  EXPECT_TRUE(Parm("MajorPlaneStepParm"));
  EXPECT_TRUE(Parm("SagParm"));
  EXPECT_FALSE(Parm("MajorPlaneLowerDistanceParm"));
  EXPECT_FALSE(Parm("RatedPointGridStepParm"));
}

TEST_F(VOQCldFtrZLevelMapParametersTest, TheEarliestFormKeepsItsLevelsAndSettings) {
  // The settings are plain attributes under their earlier names. Their values differ from one
  // another so that a setting carried to the wrong parameter would show.
  SetInteger("MajorPlaneCount", 6);
  SetDouble("Step", 10.0);
  SetDouble("LowerDistance", 20.0);
  SetDouble("Sag", 0.5);
  SetInteger("MinorPlaneCount", 4);
  SetDouble("AnnotTextSize", 3.5);
  SetDouble("PeaksTextSize", 4.5);
  SetDouble("PeaksAnnotAngle", 30.0);
  // A negative offset survives the upgrade, although the range InitParameters gives this parameter
  // starts at 0.
  SetDouble("PeaksAnnotOffset", -2.0);
  SetInteger("AnnotNbDecimal", 1);
  SetInteger("PeaksNbDecimal", 3);
  SetDouble("MinLengthForClosedScan", 7.0);
  SetDouble("AnnotSpacing", 250.0);
  SetDouble("AnnotInterSpacing", 8.0);
  SetDouble("AnnotStartEndOffset", 9.0);
  SetDouble("MinScanLengthForAnnot", 11.0);
  SetDouble("RatedPointGridStep", 75.0);

  EXPECT_EQ(map_->UpgradeToParameters(), S_OK);
  double upper = 0.0, lower = 0.0, accuracy = 1.0;
  EXPECT_EQ(map_->GetUpperAltitude(upper), S_OK);
  // 20 + (6 - 1) * 10 = 70: the first major lies on the lower distance itself, so six majors span
  // five steps.
  EXPECT_EQ(upper, 70.0) << "the sixth major, 5 steps of 10 above 20";
  EXPECT_EQ(map_->GetLowerAltitude(lower), S_OK);
  EXPECT_EQ(lower, 20.0);
  EXPECT_EQ(map_->GetSmoothingAccuracy(accuracy), S_OK);
  // The upgraded map gets no smoothing, unlike a new one, whose accuracy starts at 0.1 times the
  // scale.
  EXPECT_EQ(accuracy, 0.0);
  const struct {
    const char* parm;
    double value;
  } kept[] = {
      {"MajorPlaneStepParm", 10.0},          {"MajorPlaneLowerDistanceParm", 20.0},
      {"SagParm", 0.5},                      {"MinorPlaneNumberParm", 4.0},
      {"LineLabelsFontSizeParm", 3.5},       {"RatedPointsFontSizeParm", 4.5},
      {"RatedPointsOrientationParm", 30.0},  {"RatedPointsIndentationParm", -2.0},
      {"LineLabelsNbDecimalParm", 1.0},      {"RatedPointsNbDecimalParm", 3.0},
      {"LineMinLengthParm", 7.0},            {"LineLabelsSpacingParm", 250.0},
      {"LineLabelsInterSpaceParm", 8.0},     {"LineLabelsStartEndOffsetParm", 9.0},
      {"LineLabelsMinLengthParm", 11.0},     {"RatedPointGridStepParm", 75.0},
  };
  // Two pairs are easy to confuse: MinLengthForClosedScan (7) goes to LineMinLengthParm, and
  // MinScanLengthForAnnot (11) to LineLabelsMinLengthParm.
  for (const auto& k : kept) EXPECT_DOUBLE_EQ(StoredValue(Parm(k.parm)), k.value) << k.parm;

  // The levels are those the old settings made: 20 to 70 every 10 (the inputs reach 100).
  SetInputsOnly({Input(0, 0, 0, 10, 10, 100)});
  ASSERT_EQ(map_->SetMinorPlaneCount(0), S_OK);
  VOQRawColldouble majors, minors;
  EXPECT_EQ(map_->GetLevels(majors, minors), S_OK);
  // The inputs reach 100, so it is the upgraded upper altitude that ends the levels at 70. The
  // first level 20 is kept because the start lies on the lower altitude; a start stepped down from
  // above would have stopped one step higher.
  EXPECT_EQ(majors, (VOQRawColldouble{20, 30, 40, 50, 60, 70}));
}

TEST_F(VOQCldFtrZLevelMapParametersTest, AnUnreadableMajorCountCountsOne) {
  SetDouble("Step", 10.0);
  SetDouble("LowerDistance", 20.0);
  // With no count to read, the upgrade assumes one major, so the upper altitude is 20 + (1 - 1) *
  // 10 = 20. The upgrade still succeeds.
  ASSERT_EQ(Access()->UnsetAttributeValue(Key("MajorPlaneCount")), S_OK);
  EXPECT_EQ(map_->UpgradeToParameters(), S_OK);
  double upper = 0.0;
  EXPECT_EQ(map_->GetUpperAltitude(upper), S_OK);
  EXPECT_EQ(upper, 20.0) << "the upper altitude is the lower distance";
}

TEST_F(VOQCldFtrZLevelMapParametersTest, TheFullGroupWithoutAltitudesGainsThem) {
  ASSERT_EQ(map_->InitParameters(), S_OK);
  // Removing these three from a complete map produces the second earlier form: the full group is
  // there, but the altitudes and the accuracy are not.
  for (const char* key : {"UpperAltitudeParm", "LowerAltitudeParm", "SmoothingAccuracyParm"})
    ASSERT_EQ(Access()->SetSpecObject(Key(key), nullptr), S_OK);
  ASSERT_EQ(map_->SetStep(25.0), S_OK);
  ASSERT_EQ(map_->SetLowerDistance(5.0), S_OK);
  // In this form the number of majors comes from the plain attribute while the step and the lower
  // distance come from parameters: 5 + (3 - 1) * 25 = 55.
  SetInteger("MajorPlaneCount", 3);
  const VOQIZvrParm_var sag = Parm("SagParm");

  EXPECT_EQ(map_->UpgradeToParameters(), S_OK);
  // The pointers are compared, not the values, because a parameter made anew with the same value
  // would break whatever refers to the old one.
  EXPECT_EQ(Parm("SagParm").get(), sag.get()) << "the full group is kept";
  double upper = 0.0, lower = 0.0;
  EXPECT_EQ(map_->GetUpperAltitude(upper), S_OK);
  EXPECT_EQ(upper, 55.0);
  EXPECT_EQ(map_->GetLowerAltitude(lower), S_OK);
  EXPECT_EQ(lower, 5.0);
}

TEST_F(VOQCldFtrZLevelMapParametersTest, ACurrentFeatureIsLeftUnchanged) {
  ASSERT_EQ(map_->InitParameters(), S_OK);
  ASSERT_EQ(map_->SetUpperAltitude(123.0), S_OK);
  // Marked up to date only after the setup has written its altitude, so that a later change of the
  // flag can come only from the upgrade.
  feature_->SetUpToDate(true);
  EXPECT_EQ(map_->UpgradeToParameters(), S_OK);
  EXPECT_TRUE(feature_->IsUpToDate()) << "nothing was written";
  double upper = 0.0;
  map_->GetUpperAltitude(upper);
  // The altitude set by hand stays; it is not worked out again from the step and count.
  EXPECT_EQ(upper, 123.0);
}

}  // namespace
