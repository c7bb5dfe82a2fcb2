// The defaults a Z-level map draws from its inputs and origin: the step under the altitude
// range, the altitudes and their parameters' ranges, label spacing and text sizes after the
// inputs' extent, the font-size factor, spacings reset, the sag of tessellated inputs.
#include <memory>
#include <string>

#include "VOQZLevelMapFixture.h"

namespace {

// Sets inputs of known size on a map and checks the values and parameter ranges that SetInputs and
// SetOrigin derive from them. The expected figures mostly come from rounding down to the leading
// digit: a range or extent is divided, then cut to a multiple of its power of ten. SetInputs works
// as a chain of steps, and the failure test shows that a step that fails stops the later ones but
// does not undo the earlier ones. Cases that need untouched settings make a map of their own,
// since a map keeps what was set before.
class VOQCldFtrZLevelMapDefaultsTest : public VOQZLevelMapFixture {
 protected:
  void SetUp() override {
    VOQZLevelMapFixture::SetUp();
    ASSERT_EQ(map_->InitParameters(), S_OK);
  }
  // A new map with its parameters, for the cases that each need one of their own.
  VOQICldZLevelMap_var NewMap() {
    VOQICldZLevelMap_var map = Make("VOQCldZLevelMap", "CloudEditor.feat");
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_EQ(map->InitParameters(), S_OK);
    return map;
  }
  // The getter is passed as a member pointer so that one loop can check several parameters in the
  // same way.
  static VOQIZvrParm_var ParmOf(const VOQICldZLevelMap_var& map, HRESULT (VOQICldZLevelMap::*get)(VOQIZvrParm_var&)) {
    VOQIZvrParm_var parm;
    ((*map).*get)(parm);
    return parm;
  }
};

TEST_F(VOQCldFtrZLevelMapDefaultsTest, TheStepAndTheAltitudesFollowTheInputsRange) {
  // Deliberately larger than the inputs' height range of 160 - 100 = 60, so that the step has to
  // be replaced.
  ASSERT_EQ(map_->SetStep(100.0), S_OK);
  EXPECT_EQ(map_->SetInputs({Input(0, 0, 100, 1234, 1000, 160)}), S_OK);
  double step = 0.0, upper = 0.0, lower = 0.0;
  map_->GetStep(step);
  map_->GetUpperAltitude(upper);
  map_->GetLowerAltitude(lower);
  EXPECT_EQ(step, 10.0) << "the power of ten below the range of 60";
  EXPECT_EQ(upper, 160.0);
  EXPECT_EQ(lower, 100.0);
  const Range u = RangeOf(Parm("UpperAltitudeParm"));
  EXPECT_EQ(u.lower, 100.0);
  // A flag of 1 makes the bound binding, 0 leaves it open: the upper altitude may rise above 160
  // but not fall below 100. The lower altitude mirrors this.
  EXPECT_EQ(u.lowerFlag, 1) << "the upper altitude cannot go below the inputs";
  EXPECT_EQ(u.upper, 160.0);
  EXPECT_EQ(u.upperFlag, 0);
  const Range l = RangeOf(Parm("LowerAltitudeParm"));
  EXPECT_EQ(l.lowerFlag, 0);
  EXPECT_EQ(l.upper, 160.0);
  EXPECT_EQ(l.upperFlag, 1) << "the lower altitude cannot go above the inputs";
  const Range d = RangeOf(Parm("MajorPlaneLowerDistanceParm"));
  EXPECT_EQ(d.lower, 0.0);
  // The bound is the upper altitude itself, 160, and not the height range of 60.
  EXPECT_EQ(d.upper, 160.0);
  EXPECT_EQ(d.lowerFlag + d.upperFlag, 2);
  EXPECT_EQ(d.step, 10.0) << "the lower distance moves by whole steps";

  // A second map, because the first one's step has already been brought down to 10.
  VOQICldZLevelMap_var kept = NewMap();
  ASSERT_EQ(kept->SetStep(50.0), S_OK);
  EXPECT_EQ(kept->SetInputs({Input(0, 0, 100, 1234, 1000, 160)}), S_OK);
  kept->GetStep(step);
  EXPECT_EQ(step, 50.0) << "a step within the range is kept";
}

TEST_F(VOQCldFtrZLevelMapDefaultsTest, SpacingAndTextSizesFollowTheInputsExtent) {
  // The spacing is a twentieth of the extent and the text size a four-hundredth times the font
  // factor, both rounded down. For 15000 these are 750, giving 700, and 37.5, giving 30. A factor
  // of 2.0 makes 75 and so 70, while "large" and "8" leave 30: neither is applied, as 8 would have
  // given 300.
  struct Case {
    double extent;
    const char* factor;  // the catalog's font-size factor; null: the shipped catalog (1.0)
    double spacing, spacingStep;
    double textSize, sizeLow, sizeHigh, sizeStep;
  } cases[] = {
      {1234, nullptr, 60, 1, 3, 0.1, 1000, 1},
      // A twentieth of 10 is 0.5, whose power of ten (1) rounds it to nothing: 0.5 is kept.
      // A four-hundredth is 0.025, kept as it is for the same reason.
      {10, nullptr, 0.5, 0.1, 0.025, 0.01, 100, 0.1},
      {15000, nullptr, 700, 10, 30, 1, 10000, 10},
      {15000, "2.0", 700, 10, 70, 1, 10000, 10},
      {15000, "large", 700, 10, 30, 1, 10000, 10},
      {15000, "8", 700, 10, 30, 1, 10000, 10},
  };
  for (const Case& c : cases) {
    const std::string why = std::to_string(c.extent) + " factor " + (c.factor ? c.factor : "shipped");
    // Created only for rows with a factor and destroyed at the end of the pass, so the next row
    // starts from the shipped catalog again. It must be in place before the map takes its inputs.
    std::unique_ptr<VOQZLevelMapCatalogGuard> catalog;
    if (c.factor)
      catalog = std::make_unique<VOQZLevelMapCatalogGuard>(std::string("Dialog.Initialize.FontSizeFactor = \"") +
                                                          c.factor + "\";\n");
    VOQICldZLevelMap_var map = NewMap();
    // The longer side counts, not the diagonal: 15000 by 7500 has a diagonal of about 16771, whose
    // twentieth would round to 800 and not to 700.
    EXPECT_EQ(map->SetInputs({Input(0, 0, 0, c.extent, c.extent / 2, 50)}), S_OK) << why;
    double spacing = 0.0, size = 0.0, peaksSize = 0.0;
    map->GetAnnotSpacing(spacing);
    map->GetAnnotTextSize(size);
    map->GetPeaksTextSize(peaksSize);
    EXPECT_DOUBLE_EQ(spacing, c.spacing) << why;
    EXPECT_DOUBLE_EQ(RangeOf(ParmOf(map, &VOQICldZLevelMap::GetLineLabelsSpacingParm)).step, c.spacingStep) << why;
    EXPECT_DOUBLE_EQ(size, c.textSize) << why;
    EXPECT_DOUBLE_EQ(peaksSize, c.textSize) << why;
    for (auto get : {&VOQICldZLevelMap::GetLineLabelsFontSizeParm, &VOQICldZLevelMap::GetRatedPointsFontSizeParm}) {
      // Labels and spot heights share one range, which hangs on its step: the lower bound is a
      // tenth of the step and the upper bound a thousand times it, as in 1, 10000 and 10.
      const Range r = RangeOf(ParmOf(map, get));
      EXPECT_DOUBLE_EQ(r.lower, c.sizeLow) << why;
      EXPECT_EQ(r.lowerFlag, 1) << why;
      EXPECT_DOUBLE_EQ(r.upper, c.sizeHigh) << why;
      EXPECT_EQ(r.upperFlag, 0) << why;
      EXPECT_DOUBLE_EQ(r.step, c.sizeStep) << why;
    }
  }
}

TEST_F(VOQCldFtrZLevelMapDefaultsTest, SpacingsLongerThanHalfTheInputsAreReset) {
  // The limit is half of the inputs' 1000, so 500. Of the values set here 700, 501 and the length
  // of -600 exceed it and become 0, while 400 stays.
  ASSERT_EQ(map_->SetAnnotInterSpacing(700.0), S_OK);
  ASSERT_EQ(map_->SetAnnotStartEndOffset(400.0), S_OK);
  ASSERT_EQ(map_->SetMinScanLengthForAnnot(501.0), S_OK);
  ASSERT_EQ(map_->SetPeaksAnnotOffset(-600.0), S_OK);
  EXPECT_EQ(map_->SetInputs({Input(0, 0, 0, 1000, 800, 50)}), S_OK);
  // Starting from 1 keeps a getter that writes nothing from looking like a spacing reset to 0.
  double interSpacing = 1, startEnd = 1, minLength = 1, offset = 1;
  map_->GetAnnotInterSpacing(interSpacing);
  map_->GetAnnotStartEndOffset(startEnd);
  map_->GetMinScanLengthForAnnot(minLength);
  map_->GetPeaksAnnotOffset(offset);
  EXPECT_EQ(interSpacing, 0.0);
  EXPECT_EQ(startEnd, 400.0) << "within half of 1000";
  EXPECT_EQ(minLength, 0.0);
  EXPECT_EQ(offset, 0.0) << "a spot-height offset is compared by its length";
}

TEST_F(VOQCldFtrZLevelMapDefaultsTest, NoInputsLeaveTheSizesAndResetEveryPositiveSpacing) {
  ASSERT_EQ(map_->SetAnnotTextSize(2.5), S_OK);
  ASSERT_EQ(map_->SetAnnotInterSpacing(5.0), S_OK);
  ASSERT_EQ(map_->SetUpperAltitude(77.0), S_OK);
  // Clearing the inputs is not an error, yet the result differs from S_OK to tell that there was
  // nothing to derive from.
  EXPECT_EQ(map_->SetInputs({}), S_FALSE);
  double size = 0.0, interSpacing = 1.0, upper = 0.0;
  map_->GetAnnotTextSize(size);
  map_->GetAnnotInterSpacing(interSpacing);
  map_->GetUpperAltitude(upper);
  EXPECT_EQ(size, 2.5);
  EXPECT_EQ(interSpacing, 0.0) << "half of no extent is 0";
  EXPECT_EQ(upper, 77.0) << "no range to derive altitudes from";
  const Range r = RangeOf(Parm("LineLabelsFontSizeParm"));
  EXPECT_EQ(r.lower + r.upper, 0.0);
  EXPECT_EQ(r.lowerFlag, 1);
}

TEST_F(VOQCldFtrZLevelMapDefaultsTest, MovingTheOriginMovesTheAltitudes) {
  ASSERT_EQ(map_->SetInputs({Input(0, 0, 100, 1000, 1000, 160)}), S_OK);
  // Altitudes are measured from the origin, so raising it by 50 lowers them by 50: 160 becomes 110
  // and 100 becomes 50. The ranges of the parameters have to move along.
  EXPECT_EQ(map_->SetOrigin(PointFeature({0, 0, 50})), S_OK);
  double upper = 0.0, lower = 0.0;
  map_->GetUpperAltitude(upper);
  map_->GetLowerAltitude(lower);
  EXPECT_EQ(upper, 110.0);
  EXPECT_EQ(lower, 50.0);
  EXPECT_EQ(RangeOf(Parm("UpperAltitudeParm")).lower, 50.0);
}

TEST_F(VOQCldFtrZLevelMapDefaultsTest, ChainsStopAtTheFirstFailure) {
  {
    // The fault lasts as long as its guard, so the braces lift it before the next step.
    VOQFaultGuard fail("VOQCivilFtrAttrManager::SetSpecObjectList");
    EXPECT_EQ(map_->SetInputs({Input(0, 0, 0, 10, 10, 10)}), E_FAIL);
  }
  VOQListValVOQISpecObject_var inputs;
  map_->GetInputs(inputs);
  EXPECT_EQ(inputs.Size(), 0) << "nothing was written";
  {
    VOQFaultGuard fail("VOQCivilFtrAttrManager::SetSpecObject");
    EXPECT_EQ(map_->SetOrigin(PointFeature({0, 0, 0})), E_FAIL);
  }

  // Without the label spacing parameter the altitudes and the spacing are set, and the
  // other altitudes are not distributed.
  ASSERT_EQ(Access()->SetSpecObject(Key("LineLabelsSpacingParm"), nullptr), S_OK);
  VOQIZvrParm_var count;
  ASSERT_EQ(map_->GetNbOfOtherAltitudesParm(count), S_OK);
  // Made beforehand so that there is an altitude to look at below: it keeps its 0 when the chain
  // stops before distributing.
  ASSERT_EQ(map_->CreateOtherAltitudesParms(), S_OK);
  EXPECT_EQ(map_->SetInputs({Input(0, 0, 0, 1234, 10, 60)}), E_FAIL);
  double upper = 0.0;
  map_->GetUpperAltitude(upper);
  EXPECT_EQ(upper, 60.0);
  // A twentieth of 1234 is 61.7, rounded down to 60. It only happens to equal the upper altitude,
  // which comes from the input's top.
  EXPECT_EQ(Double("AnnotSpacing"), 60.0);
  VOQListValVOQISpecObject_var parms;
  ASSERT_EQ(map_->GetOtherAltitudesParms(parms), S_OK);
  EXPECT_EQ(StoredValue(VOQIZvrParm_var(parms[1])), 0.0);

  // A map without parameters stops at the first one it ranges.
  VOQICldZLevelMap_var bare = Make("VOQCldZLevelMap", "CloudEditor.feat");
  EXPECT_EQ(bare->SetInputs({Input(0, 0, 0, 1234, 10, 60)}), E_FAIL);
  double step = 0.0;
  bare->GetStep(step);
  // The height range is 60, so 10 is the power of ten below it. The value stays although the call
  // failed.
  EXPECT_EQ(step, 10.0) << "the step was brought under the range before";
}

TEST_F(VOQCldFtrZLevelMapDefaultsTest, ASurfaceRaisesTheSagToItsOwn) {
  // A feature holding a triangle surface whose tessellation was made within `sag`.
  const auto surface = [this](double sag) {
    VOQBody* body = VOQBody::Create(factory_.get());
    const int a = body->AddVertex(VOQMathPoint(0, 0, 0)), b = body->AddVertex(VOQMathPoint(100, 0, 5));
    const int c = body->AddVertex(VOQMathPoint(0, 100, 10));
    body->AddShell({body->AddTriangle(a, b, c)});
    EXPECT_EQ(body->SetSag(sag), S_OK);
    VOQISpecObject_var feature = Make();
    feature->SetResult(body);
    return feature;
  };
  struct Case {
    const char* why;
    double surfaceSag;  // 0: a cloud input, which has no tessellation
    double expected;
  } cases[] = {
      {"a cloud keeps the sag", 0.0, 0.1},
      {"a coarser surface raises it", 0.5, 0.5},
      {"a finer surface leaves it", 0.05, 0.1},
  };
  for (const Case& c : cases) {
    VOQICldZLevelMap_var map = NewMap();
    // Set before the inputs, because SetInputs is what compares it with theirs. The larger value
    // wins: 0.1 against 0.5 gives 0.5, and 0.1 against 0.05 stays 0.1.
    ASSERT_EQ(map->SetSag(0.1), S_OK);
    EXPECT_EQ(map->SetInputs({c.surfaceSag > 0 ? surface(c.surfaceSag) : Input(0, 0, 0, 100, 100, 10)}), S_OK)
        << c.why;
    double sag = 0.0;
    map->GetSag(sag);
    EXPECT_EQ(sag, c.expected) << c.why;
  }
}

}  // namespace
