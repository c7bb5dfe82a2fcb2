// The Z-level map's drawing texts: which labels and spot points get an altitude text, their
// characters, place, style and clipping, in test mode and out of it.
#include <cmath>
#include <functional>

#include "VOQAssertionCount.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldDftGenServices.h"
#include "VOQIGenerSpec.h"
#include "VOQZLevelMapDraftingFixture.h"

class VOQCldFtrZLevelMapDftTextsTest : public VOQZLevelMapDraftingFixture {
 protected:
  // A text with its place in the drawing. The third coordinate is left out because the tests check
  // the altitude separately on the anchor.
  struct Place {
    std::string text;
    double x, y;
  };
  static std::vector<Place> Places(const Texts& t) {
    std::vector<Place> out;
    for (const auto& text : t.texts) out.push_back({text->GetString().str(), text->GetPosition()[0], text->GetPosition()[1]});
    return out;
  }
  // The order counts: labels come first, then spot texts. The small tolerance absorbs the rounding
  // of the sine and cosine used for the offset.
  static void ExpectPlaces(const Texts& t, const std::vector<Place>& expected) {
    const std::vector<Place> got = Places(t);
    // Guards the indexing below. A wrong count ends this helper only, not the calling test, and
    // prints the texts that were found.
    ASSERT_EQ(got.size(), expected.size()) << ::testing::PrintToString(Strings(t));
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, expected[i].text) << i;
      EXPECT_NEAR(got[i].x, expected[i].x, 1e-9) << i;
      EXPECT_NEAR(got[i].y, expected[i].y, 1e-9) << i;
    }
  }
};

// Labels take their colour and font from the text properties, while spot texts carry their colour
// on the graphic properties. Each spot text is moved from its point: (50, 50) with 4 mm at angle 0
// gives (54, 50).
TEST_F(VOQCldFtrZLevelMapDftTextsTest, LabelsStandAtTheirAnchorsAndSpotTextsAtTheirOffset) {
  const Texts t = Generate(Plan());
  ASSERT_EQ(t.status, S_OK);
  // The two labels (the major at 10, the minor at 15), then the spot points at 25 and 12.5,
  // 4 mm along the angle 0 from their points.
  ExpectPlaces(t, {{"10", 37.5, 10}, {"15", 60, 30}, {"25", 54, 50}, {"12.5", 84, 20}});
  const VOQDftGenSRText& label = *t.texts[0];
  // The third anchor coordinate carries the altitude that the text shows, here 10.
  EXPECT_EQ(label.GetAnchor()[2], 10) << "the label's altitude";
  EXPECT_EQ(label.GetAngle(), 0);
  EXPECT_EQ(t.texts[1]->GetAngle(), 45) << "each label its own angle";
  EXPECT_EQ(label.GetProperties().GetAnchorPoint(), 5);
  EXPECT_EQ(label.GetProperties().GetJustification(), 2);
  EXPECT_EQ(label.GetProperties().GetFontSize(), 2.5);
  EXPECT_EQ(label.GetProperties().GetFontColor(), VOQCldDftGenServices::EncodeRGB(255, 0, 0, 255));
  EXPECT_EQ(label.GetProperties().GetFontName(), "Arial") << "a name the font list does not know, as given";
  EXPECT_EQ(label.GetProperties().GetFrame(), 0);
  EXPECT_EQ(label.GetLayer(), -2);
  EXPECT_EQ((std::array<int, 3>{label.GetGenerationModes()[0], label.GetGenerationModes()[1],
                                label.GetGenerationModes()[2]}),
            (std::array<int, 3>{1, 2, 1}));
  EXPECT_EQ(t.texts[1]->GetProperties().GetFontColor(), VOQCldDftGenServices::EncodeRGB(0, 0, 255, 255));
  const VOQDftGenSRText& spot = *t.texts[2];
  EXPECT_EQ(spot.GetProperties().GetAnchorPoint(), 3);
  EXPECT_EQ(spot.GetProperties().GetFontSize(), 2.0);
  // Starts at 9, which is not among the expected parts, so a colour that was not written cannot
  // pass.
  unsigned r = 9, g = 9, b = 9;
  ASSERT_EQ(spot.GetGraphicPropertiesValues().GetColor(r, g, b), S_OK) << "its colour on the graphic properties";
  EXPECT_EQ((std::array<unsigned, 3>{r, g, b}), (std::array<unsigned, 3>{0, 128, 0}));
  EXPECT_EQ(spot.GetAnchor()[2], 25);
  EXPECT_EQ(Reports() + VOQAssertionCount(kTextsSource), 0);
}

// At 90 degrees the offset goes entirely into y: 50 + 4 cos 90° = 50 and 50 + 4 sin 90° = 54.
// Taken as radians, 90 would put x near 48.2, so the places show that the unit is converted.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, ASpotTextStandsItsOffsetAwayAlongItsAngleInDegrees) {
  ASSERT_EQ(map_->SetPeaksAnnotAngle(90.0), S_OK);
  const Texts t = Generate(Plan());
  ASSERT_EQ(t.texts.size(), 4u);
  ExpectPlaces(t, {{"10", 37.5, 10}, {"15", 60, 30}, {"25", 50, 54}, {"12.5", 80, 24}});
  EXPECT_EQ(t.texts[2]->GetAngle(), 90) << "the angle setting takes degrees";
}

// A label is made only when both its own kind and the curves of that kind are shown, each decided
// by the standard's key if set and by the feature otherwise. Spot texts depend on the spot-point
// display alone.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, WhichTextsAreMade) {
  struct Case {
    const char* why;
    // With neither context on there are no texts, although the curves and spot points are then
    // drawn in full.
    int displayMode;
    // Each key is completed with the map's path below, and a row may set several to test how the
    // label and curve settings combine.
    std::vector<std::pair<const char*, bool>> standard;  // boolean keys under Cloud.ZLevelMap
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"neither context on: no text", 0, {}, {}},
      {"the first context's labels and spot points", kAll, {}, {"10", "15", "25", "12.5"}},
      {"major labels hidden with their curves", kFirst | kMajorLabels | kMinorCurves | kMinorLabels | kSpots, {},
       {"15", "25", "12.5"}},
      {"the standard shows major labels but hides their curves", kAll,
       {{"MajorZLevelLabel.Display", true}, {"MajorZLevelCurve.Display", false}}, {"15", "25", "12.5"}},
      {"the standard hides the minor labels", kAll, {{"MinorZLevelLabel.Display", false}}, {"10", "25", "12.5"}},
      {"the standard shows minor labels the feature hides", kFirst | kMajorCurves | kMinorCurves | kSpots,
       {{"MinorZLevelLabel.Display", true}}, {"15", "25", "12.5"}},
      {"the standard hides the spot points", kAll, {{"ZLevelPeaks.Display", false}}, {"10", "15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Rebuilds the map and the standard, because keys set by one row would otherwise decide the
    // next.
    TearDown();
    SetUp();
    Display(c.displayMode);
    for (const auto& [key, value] : c.standard)
      standard_->SetBoolean(VOQString("Cloud.ZLevelMap.") + VOQString(key), value);
    const Texts t = Generate(Plan());
    EXPECT_EQ(t.status, S_OK);
    EXPECT_EQ(Strings(t), c.texts);
  }
}

// The view looks along the model's y axis. Having no texts there is a normal outcome, so the
// status stays S_OK and the list is empty.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, AViewOffTheXYPlaneHasNoTexts) {
  // Built directly instead of through the fixture's plan view, so the standard has to be attached
  // by hand.
  VOQDftGenContext front({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
  front.SetStandard(standard_.get());
  const Texts t = Generate(front);
  EXPECT_EQ(t.status, S_OK);
  EXPECT_TRUE(t.texts.empty());
}

// The decimals apply only to an altitude that is not whole: 12.5 with 2 decimals gives "12.50",
// but 12 gives "12". The origin is taken off first, so 12.5 - 2 gives "10.50" and 2000 - 1000
// gives "1000" even with 3 decimals.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, AltitudesAreTheLevelMinusTheOriginWithTheirDecimals) {
  struct Case {
    double level;
    int decimals;
    double originZ;
    const char* text;
  };
  const Case cases[] = {
      {12.0, 2, 0, "12"},    {12.5, 2, 0, "12.50"}, {12.25, 0, 0, "12"}, {-3.5, 1, 0, "-3.5"},
      {12.5, 2, 2, "10.50"}, {2000, 3, 1000, "1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Only the first level changes. It belongs to the first label, the one checked below.
    ASSERT_EQ(map_->SetLevel({c.level, 20, 15}), S_OK);
    ASSERT_EQ(map_->SetAnnotNbDecimal(c.decimals), S_OK);
    // The origin is set again in every row, also when it is 0, because the fixture is not rebuilt
    // and an earlier origin would stay in force.
    ASSERT_EQ(VOQCivilFtrAttrManager::SetSpecObject(Access().get(), VOQString("Origin"),
                                                    PointFeature({0, 0, c.originZ})),
              S_OK);
    const Texts t = Generate(Plan());
    ASSERT_FALSE(t.texts.empty());
    EXPECT_EQ(t.texts[0]->GetString(), c.text);
    // The anchor keeps the exact difference and only the text is rounded: level 12.25 with 0
    // decimals reads "12" but stands at 12.25.
    EXPECT_EQ(t.texts[0]->GetAnchor()[2], c.level - c.originZ);
  }
}

// The scale multiplies the feature's text size, 2.5 × 2 = 5, and is looked up for each kind
// separately. A scale of 0 is ignored, since applying it would give a text of size 0.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, SizeScalesApplyPerKind) {
  standard_->SetDouble("Cloud.ZLevelMap.MajorZLevelLabel.Font.SizeScale", 2);
  standard_->SetDouble("Cloud.ZLevelMap.ZLevelPeaks.Font.SizeScale", 0);
  const Texts t = Generate(Plan());
  ASSERT_EQ(t.texts.size(), 4u);
  EXPECT_EQ(t.texts[0]->GetProperties().GetFontSize(), 5.0) << "major labels doubled";
  EXPECT_EQ(t.texts[1]->GetProperties().GetFontSize(), 2.5) << "no minor scale";
  EXPECT_EQ(t.texts[2]->GetProperties().GetFontSize(), 2.0) << "a scale of 0 is none";
}

// The standard's style keys are tested first, then colouring by altitude on top of them. A
// coloured cell wins even over the standard's colour, while a label whose curve has no cell colour
// keeps the standard's.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, StandardStylesFramesAndColoursByAltitude) {
  // No font colour is set for the major labels, so this curve colour is the one they show. The
  // minor labels are given a font colour of their own in the next line.
  standard_->SetColor("Cloud.ZLevelMap.MajorZLevelCurve.Color", 1, 2, 3);
  standard_->SetColor("Cloud.ZLevelMap.MinorZLevelLabel.Font.Color", 4, 5, 6);
  standard_->SetString("Cloud.ZLevelMap.MajorZLevelLabel.Font.Name", "Mono");
  standard_->SetBoolean("Cloud.ZLevelMap.MajorZLevelLabel.Frame", true);
  standard_->SetBoolean("Cloud.ZLevelMap.MinorZLevelLabel.Font.Italic", true);
  standard_->SetBoolean("Cloud.ZLevelMap.ZLevelPeaks.Font.Bold", true);
  Texts t = Generate(Plan());
  ASSERT_EQ(t.texts.size(), 4u);
  const VOQDftTextProperties& major = t.texts[0]->GetProperties();
  EXPECT_EQ(major.GetFontColor(), VOQCldDftGenServices::EncodeRGB(1, 2, 3, 255)) << "the major curves' colour key";
  EXPECT_EQ(major.GetFontName(), "Mono");
  EXPECT_EQ(major.GetFrame(), 1);
  unsigned r = 0, g = 0, b = 0;
  // A framed label carries its colour twice, in the text properties and on the graphic properties,
  // and both must agree.
  ASSERT_EQ(t.texts[0]->GetGraphicPropertiesValues().GetColor(r, g, b), S_OK) << "the frame's colour";
  EXPECT_EQ(b, 3u);
  const VOQDftTextProperties& minor = t.texts[1]->GetProperties();
  EXPECT_EQ(minor.GetFontColor(), VOQCldDftGenServices::EncodeRGB(4, 5, 6, 255));
  EXPECT_EQ(minor.GetFrame(), 0);
  EXPECT_EQ(minor.GetItalic(), 1);
  EXPECT_EQ(minor.GetFontName(), "Arial");
  EXPECT_EQ(t.texts[2]->GetProperties().GetBold(), 1);

  // Coloured by altitude: the label of a level whose curve has a colour takes it; another
  // keeps its kind's.
  ASSERT_EQ(map_->SetAnnotColorMapMode(1), S_OK);
  // Only the first scan's cell is coloured, which leaves the second label as the one that must not
  // change.
  VOQCldCellAttributes::GetCellAttributes(scans_[0], 1)->SetCellColor(10, 20, 30);
  t = Generate(Plan());
  ASSERT_EQ(t.texts.size(), 4u);
  EXPECT_EQ(t.texts[0]->GetProperties().GetFontColor(), VOQCldDftGenServices::EncodeRGB(10, 20, 30, 255));
  // The variables still hold 1, 2, 3 from the first read, so finding 20 in the green part proves
  // that the new colour was written.
  t.texts[0]->GetGraphicPropertiesValues().GetColor(r, g, b);
  EXPECT_EQ(g, 20u) << "the frame too";
  EXPECT_EQ(t.texts[1]->GetProperties().GetFontColor(), VOQCldDftGenServices::EncodeRGB(4, 5, 6, 255));

  // Two types for three cells cannot be paired, and here the whole call fails instead of leaving
  // out single texts.
  ASSERT_EQ(map_->SetLevelType({1, 1}), S_OK);
  EXPECT_EQ(Generate(Plan()).status, E_FAIL) << "level types that fit no scan count";
}

namespace {

// A clipping circle given by two points: a profile the request cannot use.
class TwoPointCircle : public VOQIGenerSpec {
 public:
  int IsClipped() override { return 1; }
  // Answers S_OK with the circle flag set, so the request can tell that the profile is unusable
  // only from the number of points. A circle needs one point, its centre.
  HRESULT GetClippingProfile(int& circle, VOQListPtrVOQMathPoint2D& points, double& radius) override {
    circle = 1;
    radius = 1;
    // The points are made on the heap and handed over in the list; this class keeps no pointer to
    // them.
    points.Append(new VOQMathPoint2D(0, 0));
    points.Append(new VOQMathPoint2D(1, 1));
    return S_OK;
  }
};

}  // namespace

// A label is tested by its anchor and a spot text by its spot point, not by the place of the text.
// The second polygon holds (80, 20) but not the text at (84, 20), and the text is kept.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, TheClippingKeepsTheTextsWhosePointsLieInside) {
  struct Case {
    const char* why;
    std::function<void(VOQDftGenContext&)> clip;
    std::vector<std::string> texts;
  };
  const Case cases[] = {
      {"a polygon round the first label", [](VOQDftGenContext& v) {
         ASSERT_EQ(v.SetClippingPolygon({{30, 0}, {45, 0}, {45, 60}, {30, 60}}), S_OK);
       }, {"10"}},
      {"a polygon round a spot point, not its text's place", [](VOQDftGenContext& v) {
         ASSERT_EQ(v.SetClippingPolygon({{75, 15}, {82, 15}, {82, 22}, {75, 22}}), S_OK);
       }, {"12.5"}},
      {"a circle round the second label", [](VOQDftGenContext& v) {
         // The label at (60, 30) is 0.5 from the centre, inside the radius of 1.
         ASSERT_EQ(v.SetClippingCircle({60, 30.5}, 1.0), S_OK);
       }, {"15"}},
      {"a point on the circle is inside", [](VOQDftGenContext& v) {
         // The distance from (60, 32) to (60, 30) equals the radius of 2, so the comparison has to
         // include the boundary.
         ASSERT_EQ(v.SetClippingCircle({60, 32}, 2.0), S_OK);
       }, {"15"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    VOQDftGenContext view = Plan();
    c.clip(view);
    EXPECT_EQ(Strings(Generate(view)), c.texts);
  }
  VOQDftGenContext view = Plan();
  view.SetGenerSpec(new TwoPointCircle);
  // Gives up the reference that came with new. The view is still used below, so it must hold one
  // of its own.
  view.GetGenerSpec()->Release();
  EXPECT_EQ(Strings(Generate(view)), (std::vector<std::string>{"10", "15", "25", "12.5"})) << "every point passes";
  // Two labels and two spot points are tested, which makes 4 reports. An unusable profile hides
  // nothing.
  EXPECT_EQ(VOQAssertionCount(kTextsSource), 4) << "one report per point tested";
}

TEST_F(VOQCldFtrZLevelMapDftTextsTest, InTestModeTextsStandAtTheModelPointsWithoutTheDraftingsPoints) {
  // A view at 1:2 whose origin is (10, 0): the drafting's points are not the model's.
  VOQDftGenContext view = VOQDftGenContext::Plan({10, 0, 0}, 0.5);
  view.SetStandard(standard_.get());
  const Texts drafted = Generate(view);
  // Label places are changed into view coordinates: (37.5 - 10) × 0.5 = 13.75 and 10 × 0.5 = 5.
  // For a spot text the point is changed first and the 4 mm added afterwards unscaled: (50 - 10) ×
  // 0.5 + 4 = 24.
  ExpectPlaces(drafted, {{"10", 13.75, 5}, {"15", 25, 15}, {"25", 24, 25}, {"12.5", 39, 10}});
  TearDown();
  SetUp();
  // SetUp has made a new standard, and the view, which outlives the fixture's objects, must be
  // given that one.
  view.SetStandard(standard_.get());
  // Test mode on and no generated view. The texts then stand at model coordinates, so neither the
  // view's origin nor its scale shows in the places.
  const Texts tested = Generate(view, true, false);
  EXPECT_EQ(tested.status, S_OK);
  ExpectPlaces(tested, {{"10", 37.5, 10}, {"15", 60, 30}, {"25", 54, 50}, {"12.5", 84, 20}});
}

// Outside test mode the places come from the generated view. If it is absent, or a step on the way
// to its elements fails, the call ends with one report and no texts, not with one report for each
// text.
TEST_F(VOQCldFtrZLevelMapDftTextsTest, OutOfTestModeTextsNeedTheGeneratedView) {
  const Texts t = Generate(Plan(), false, false);
  EXPECT_EQ(t.status, E_UNEXPECTED);
  EXPECT_TRUE(t.texts.empty());
  EXPECT_EQ(VOQAssertionCount(kTextsSource), 1);
  for (const char* fault : {"VOQIDftGenView::GetHlrView", "VOQIHlrView::GetElementInView",
                            "VOQIDftElementInView::GetElement"}) {
    SCOPED_TRACE(fault);
    // Clears the reports of the previous round, so that the count of 1 belongs to this fault
    // alone.
    VOQAssertionRecord::Clear();
    VOQFaultGuard guard(fault, -1);
    const Texts failed = Generate(Plan());
    EXPECT_EQ(failed.status, E_UNEXPECTED);
    EXPECT_TRUE(failed.texts.empty());
    EXPECT_EQ(VOQAssertionCount(kTextsSource), 1);
  }
}

TEST_F(VOQCldFtrZLevelMapDftTextsTest, ATextThatCannotBeMadeIsSkippedAndTheOthersGoOn) {
  {
    // With this guard the second text fails to be made. "15" is left out while the texts before
    // and after it are still delivered.
    VOQFaultGuard guard("VOQIDftGenSRFactory::CreateSymbolicRep", 1, 2);
    const Texts t = Generate(Plan());
    EXPECT_EQ(Strings(t), (std::vector<std::string>{"10", "25", "12.5"}));
  }
  // Without the drafting's point of a label: that label is skipped.
  VOQDftGenContext view = Plan();
  // Nothing is put into this generated view, so the request finds no element for its positions and
  // every text is skipped.
  VOQDftGenView_var generated;
  generated.Attach(VOQDftGenView::Create());
  view.SetGeneratedView(generated.get());
  VOQDftGenResult* results = nullptr;
  int count = 0;
  Request()->GetTemporaryGeometry(&view, &results, &count);
  // Frees only the array of results, which belongs to the caller. The bodies stay until the
  // release further down.
  delete[] results;
  VOQDftGenSRFactory_var srFactory;
  srFactory.Attach(VOQDftGenSRFactory::Create());
  VOQIUnknownList* list = nullptr;
  // S_FALSE is the outcome of the last position looked up. After the release there is no position
  // left to look up, so the same call answers S_OK, also without a list.
  EXPECT_EQ(Request()->GetSymbolicRep(&view, srFactory.get(), IID_VOQIDftGenSRGeoReplText, &list), S_FALSE)
      << "the last position found nothing";
  EXPECT_EQ(list, nullptr);
  Request()->ReleaseTmpGeomety();
  // Reset so that the null check below speaks for the next call only.
  list = nullptr;
  EXPECT_EQ(Request()->GetSymbolicRep(&view, srFactory.get(), IID_VOQIDftGenSRGeoReplText, &list), S_OK)
      << "after the release: no text, nothing asked";
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(Request()->GetSymbolicRep(nullptr, srFactory.get(), IID_VOQIDftGenSRGeoReplText, &list), E_FAIL);
  {
    // The font list is needed before single texts are made, so losing it fails the whole call,
    // unlike a text that cannot be created.
    VOQFaultGuard guard("VOQRevFontList::sGetRevFontList");
    EXPECT_EQ(Generate(Plan()).status, E_FAIL);
  }
}
