// The Z-level map's drawing geometry: the temporary bodies of a generation with their styles
// from the feature and the drafting standard, the spot points, the pairing of curves with
// scan cells, and the release.
#include <cstdlib>
#include <functional>

#include "VOQAssertionCount.h"

#include "VOQCldDftGenServices.h"
#include "VOQDftConstructionLimit.h"
#include "VOQVisPropertiesValues.h"
#include "VOQZLevelMapDraftingFixture.h"

namespace {

// Test mode needs "QTB_UVT_IN" and the recorder before the first request of the process.
const bool g_testModeEnvironment = [] {
  // Runs while the program's statics are built, before any test body, and the last argument 1
  // replaces a value the environment may already hold.
  setenv("QTB_UVT_IN", "", 1);
  VOQRecord::SetMain(&VOQZLevelMapTestRecorder::Get());
  return true;
}();

}  // namespace

class VOQCldFtrZLevelMapDftGeometryTest : public VOQZLevelMapDraftingFixture {};

// Each row gives the display flags, an optional key of the standard and the results they must
// leave. The standard can take away what the feature shows, but only when its key reads as a
// boolean.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, TheResultsFollowTheDisplayFlagsTheStandardAndTheTestMode) {
  struct Case {
    const char* why;
    // Passed to the generation. It takes the spot points and label anchors out of the results,
    // which is why the same flags give 4 instead of 8.
    bool testMode;
    // Bit flags set on the feature. With neither context bit on, as in 0, the curves and spot
    // points are drawn as if everything were on.
    int displayMode;
    const char* standardKey;  // "MajorZLevelCurve.Display" and the like, set false; null none
    bool typedAsText;         // the key holds a text: its boolean read fails
    int majors, minors;
    bool spotBody;
    // Curves, plus 1 for the spot-point body and 2 for its points, plus 2 anchors. Everything
    // shown gives 3 + 1 + 2 + 2 = 8. With the majors alone it is 2 + 2 = 4, since the anchors
    // count even when the label flags are off.
    int count;
  };
  // Outside test mode the two spot points and two label anchors are results too.
  const Case cases[] = {
      {"everything in the first context", false, kAll, nullptr, false, 2, 1, true, 8},
      {"test mode: curves and the spot-point body only", true, kAll, nullptr, false, 2, 1, true, 4},
      {"neither context on draws everything", false, 0, nullptr, false, 2, 1, true, 8},
      {"the first context's majors only", false, kFirst | kMajorCurves, nullptr, false, 2, 0, false, 4},
      {"the second context's flags when it alone is on", false, kSecond | 64, nullptr, false, 0, 1, false, 3},
      {"both contexts: either's flags", false, kFirst | kSecond | kMajorCurves | 64 | 4096, nullptr, false, 2, 1, true,
       8},
      {"the standard hides the majors", false, kAll, "MajorZLevelCurve.Display", false, 0, 1, true, 6},
      {"a failed read keeps the feature's choice", false, kAll, "MajorZLevelCurve.Display", true, 2, 1, true, 8},
      {"the standard hides the spot points", false, kAll, "ZLevelPeaks.Display", false, 2, 1, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The fixture is rebuilt by hand for each row. Otherwise the flags and standard keys of one
    // row would still be set in the next.
    TearDown();
    SetUp();
    Display(c.displayMode);
    if (c.standardKey) {
      const VOQString key = VOQString("Cloud.ZLevelMap.") + VOQString(c.standardKey);
      // A text under a key that is read as a boolean makes the read fail, so "no" hides nothing
      // and the count stays 8.
      if (c.typedAsText) standard_->SetString(key, "no");
      else standard_->SetBoolean(key, false);
    }
    // Taken before the generation, so the comparison after the release shows whether a body was
    // left behind.
    const int before = factory_->GetNbGeometries();
    const Geometry g = Temporary(Plan(), c.testMode);
    ASSERT_EQ(g.status, S_OK);
    EXPECT_EQ(g.count, c.count);
    int majors = 0, minors = 0;
    // A curve counts as major by the feature's red and as minor by any other colour. This holds
    // only while no row sets a curve colour in the standard or colours by altitude.
    for (const VOQDftGenResult* r : Curves(g)) (Colour(*r) == std::array<int, 3>{255, 0, 0} ? majors : minors)++;
    EXPECT_EQ(majors, c.majors);
    EXPECT_EQ(minors, c.minors);
    EXPECT_EQ(SpotBody(g) != nullptr, c.spotBody);
    // Neither a hidden kind nor the failed boolean read may be reported as an error.
    EXPECT_EQ(Reports(), 0);
    EXPECT_EQ(Request()->ReleaseTmpGeomety(), S_OK);
    EXPECT_EQ(factory_->GetNbGeometries(), before) << "the release leaves no body of the generation";
  }
}

// Only keys of the major curves and of the spot points' font colour are set. The minor curve
// therefore shows what is left without the standard: the feature's colour and thickness, and the
// default line type.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, StylesAreTheStandardsOverTheFeaturesOverTheDefaults) {
  standard_->SetInteger("Cloud.ZLevelMap.MajorZLevelCurve.Thickness", 5);
  standard_->SetInteger("Cloud.ZLevelMap.MajorZLevelCurve.Linetype", 3);
  standard_->SetColor("Cloud.ZLevelMap.MajorZLevelCurve.Color", 1, 2, 3);
  standard_->SetColor("Cloud.ZLevelMap.ZLevelPeaks.Font.Color", 7, 8, 9);
  const Geometry g = Temporary(Plan());
  ASSERT_EQ(g.status, S_OK);
  const std::vector<const VOQDftGenResult*> curves = Curves(g);
  // An assertion, not an expectation, because the lines below index the three curves.
  ASSERT_EQ(curves.size(), 3u);
  // Majors first, in level order, then the minor.
  for (int i : {0, 1}) {
    EXPECT_EQ(Colour(*curves[i]), (std::array<int, 3>{1, 2, 3}));
    EXPECT_EQ(curves[i]->GetThickness(), 5);
    EXPECT_EQ(curves[i]->GetLineType(), 3);
  }
  // The y of the first point tells which scan a result was made from, so these two lines check the
  // order as well as the pairing.
  EXPECT_EQ(FirstY(*curves[0]), 10);
  EXPECT_EQ(FirstY(*curves[1]), 20);
  EXPECT_EQ(Colour(*curves[2]), (std::array<int, 3>{0, 0, 255})) << "the feature's minor colour";
  EXPECT_EQ(curves[2]->GetThickness(), 1);
  EXPECT_EQ(curves[2]->GetLineType(), 1) << "the default";
  // A label's gap splits its curve into two domains. The second major has no label on it and stays
  // in one piece.
  EXPECT_EQ(curves[0]->GetBody()->GetNbDomains(), 2) << "the first scan is cut at its label gap";
  EXPECT_EQ(curves[1]->GetBody()->GetNbDomains(), 1);

  const VOQDftGenResult* spot = SpotBody(g);
  ASSERT_NE(spot, nullptr);
  EXPECT_EQ(Colour(*spot), (std::array<int, 3>{7, 8, 9}));
  EXPECT_EQ(spot->GetThickness(), 5) << "the spot-point body takes the major curves' line";
  // Starts as a cross so that a read that writes nothing cannot pass for the expected plus.
  VOQSymbolType symbol = VOQSymbolCross;
  spot->GetVisProperties().GetSymbolType(symbol);
  EXPECT_EQ(symbol, VOQSymbolPlus);
  unsigned r = 0, gr = 0, b = 0;
  // The colour is read a second time through the visual properties, because the body's style has
  // to be there as well as on the result. Only the green part, 8, is compared.
  spot->GetVisProperties().GetColor(r, gr, b);
  EXPECT_EQ(gr, 8u);
  EXPECT_EQ(spot->GetBody()->GetNbVertices(), 2) << "the two spot points of types 1 and 3";
  Request()->ReleaseTmpGeomety();
}

// Only the first and third cells get a colour. The second major has none and shows the colour last
// used for majors, (10, 20, 30) from the first cell, so the result depends on the order in which
// the curves are drawn.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, ColouredByAltitudeEachCurveTakesItsCellsColour) {
  ASSERT_EQ(map_->SetAnnotColorMapMode(1), S_OK);
  VOQCldCellAttributes::GetCellAttributes(scans_[0], 1)->SetCellColor(10, 20, 30);
  VOQCldCellAttributes::GetCellAttributes(scans_[2], 1)->SetCellColor(40, 50, 60);
  Geometry g = Temporary(Plan());
  std::vector<const VOQDftGenResult*> curves = Curves(g);
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_EQ(Colour(*curves[0]), (std::array<int, 3>{10, 20, 30}));
  EXPECT_EQ(Colour(*curves[1]), (std::array<int, 3>{10, 20, 30})) << "a cell without colour keeps the kind's last";
  EXPECT_EQ(Colour(*curves[2]), (std::array<int, 3>{40, 50, 60}));
  Request()->ReleaseTmpGeomety();

  // The cells keep their colours here. Switching the mode off alone must bring back the colours of
  // the kinds.
  ASSERT_EQ(map_->SetAnnotColorMapMode(0), S_OK);
  g = Temporary(Plan());
  curves = Curves(g);
  EXPECT_EQ(Colour(*curves[0]), (std::array<int, 3>{255, 0, 0})) << "without the mode, the kind's colour";
  EXPECT_EQ(Colour(*curves[2]), (std::array<int, 3>{0, 0, 255}));
  Request()->ReleaseTmpGeomety();
}

// The location list is flat, with x, y and z for each type in turn. It must hold at least three
// times as many values as there are types, or the spot points are dropped as a whole without
// failing the generation.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, SpotPointsNeedThreeValuesPerType) {
  struct Case {
    const char* why;
    VOQRawCollint types;
    // Three types need 9 values, so the list of 8 yields nothing, not even the first two points.
    // One type with 6 values uses the first triple and ignores the rest.
    VOQRawColldouble location;
    bool spotBody;
    // A point of type 0 adds no vertex, so two such points leave a body with 0 vertices, which is
    // still counted as a result: 3 + 1 + 0 + 2 = 6.
    int spotVertices;
    int count;  // 3 curves, the body, the spot points, 2 anchors
  };
  const Case cases[] = {
      {"every type 0: an empty spot-point body, no spot point", {0, 0}, {1, 1, 1, 2, 2, 2}, true, 0, 6},
      {"no type: no spot-point body", {}, {}, false, 0, 5},
      {"a short location list: no spot point at all", {1, 0, 3}, {50, 50, 25, 0, 0, 0, 80, 20}, false, 0, 5},
      {"more values than types: the first ones serve", {4}, {1, 2, 3, 4, 5, 6}, true, 1, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Both lists are written in every row, so the fixture need not be rebuilt between them.
    ASSERT_EQ(map_->SetPeaksType(c.types), S_OK);
    ASSERT_EQ(map_->SetPeaksLocation(c.location), S_OK);
    const int before = factory_->GetNbGeometries();
    const Geometry g = Temporary(Plan());
    ASSERT_EQ(g.status, S_OK);
    EXPECT_EQ(g.count, c.count);
    const VOQDftGenResult* spot = SpotBody(g);
    ASSERT_EQ(spot != nullptr, c.spotBody);
    if (spot) {
      EXPECT_EQ(spot->GetBody()->GetNbVertices(), c.spotVertices);
    }
    EXPECT_EQ(Reports(), 0);
    Request()->ReleaseTmpGeomety();
    EXPECT_EQ(factory_->GetNbGeometries(), before);
  }
}

// The number of cells may equal the number of level types or be twice that. With 3 types, 6 cells
// make two sets and the last three are drawn; with 2 types, 6 cells fit neither 2 nor 4 and the
// generation fails.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, ABodyOfTwoSetsDrawsTheSecondAndOtherCountsFail) {
  // The same three curves again, 100 higher in y: cells 4 to 6.
  VOQCldSetOfScans* second = factory_->CreateCldSetOfScans(body_);
  // The scans lie at y = 110, 120 and 130, so a curve taken from the first set would show at once
  // in the first-point checks below.
  for (int i = 0; i < 3; ++i) {
    VOQCldScan* scan = factory_->CreateCldScan(body_);
    scan->AddPoint(0, 110 + 10 * i, 0);
    scan->AddPoint(10, 110 + 10 * i, 0);
    second->AddScan(scan);
  }
  body_->AddCell(second);
  Geometry g = Temporary(Plan());
  ASSERT_EQ(g.status, S_OK);
  std::vector<const VOQDftGenResult*> curves = Curves(g);
  ASSERT_EQ(curves.size(), 3u);
  EXPECT_EQ(FirstY(*curves[0]), 110);
  EXPECT_EQ(FirstY(*curves[1]), 120);
  EXPECT_EQ(FirstY(*curves[2]), 130);
  Request()->ReleaseTmpGeomety();

  ASSERT_EQ(map_->SetLevelType({1, 1}), S_OK);
  // Neither value could come from a real generation, so an output written on the failing path is
  // noticed. The pointer is only compared, not followed.
  VOQDftGenResult* results = reinterpret_cast<VOQDftGenResult*>(8);
  int count = -7;
  const VOQDftGenContext view = Plan();
  EXPECT_EQ(Request()->GetTemporaryGeometry(&view, &results, &count), E_FAIL) << "2 level types for 6 cells";
  EXPECT_EQ(count, -7) << "outputs untouched";
  EXPECT_EQ(results, reinterpret_cast<VOQDftGenResult*>(8));
}

TEST_F(VOQCldFtrZLevelMapDftGeometryTest, TheConstructionLimitIsRecordedOnXYPlaneViewsOnly) {
  standard_->SetBoolean("Cloud.ZLevelMap.HideZLevelInsideConstruction", true);
  struct Case {
    const char* why;
    VOQDftGenContext view;
    double limit;
  };
  const Case cases[] = {
      {"a plan view: the largest spot-point value", Plan(), 80},
      {"an elevation view: 0", VOQDftGenContext({0, 0, 0}, {1, 0, 0}, {0, 0, 1}), 0},
  };
  // Taken by copy, since the view is changed below while the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.why);
    c.view.SetStandard(standard_.get());
    const Geometry g = Temporary(c.view);
    ASSERT_EQ(g.status, S_OK);
    for (const VOQDftGenResult* r : Curves(g)) {
      // Starts at -1, which differs from both expected limits, so a read that leaves it alone
      // fails the elevation case with its 0 too.
      double limit = -1;
      ASSERT_EQ(VOQDftConstructionLimit::Read(r->GetBody(), limit), S_OK);
      EXPECT_EQ(limit, c.limit);
    }
    Request()->ReleaseTmpGeomety();
  }
}

// Each row breaks one thing, then checks the status, the untouched outputs, the factory's
// reference count and the number of reports. The release must still succeed and remove bodies made
// before the failure.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, FailuresLeaveNoResultAndTheReleaseTakesWhatWasMade) {
  struct Case {
    const char* why;
    std::function<void()> arrange;
    HRESULT status;
    // Reported errors and assertions from the request's source are added up. A missing result body
    // fails without any report, hence the 0.
    int reports;
  };
  const Case cases[] = {
      {"a label level out of range", [&] { ASSERT_EQ(map_->SetAnnotLevel({1, 4}), S_OK); }, E_UNEXPECTED, 1},
      {"label lists of different lengths", [&] { ASSERT_EQ(map_->SetAnnotAnchorY({10}), S_OK); }, E_UNEXPECTED, 1},
      {"no algorithm configuration", [] { VOQFaultPoints::Arm("VOQMfAlgoConfigServices::GetConfiguration"); },
       E_UNEXPECTED, 1},
      {"no spot-point body", [] { VOQFaultPoints::Arm("VOQBody::Create"); }, E_UNEXPECTED, 1},
      {"no result body", [&] { feature_->SetResult(nullptr); }, E_FAIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    const VOQDftGenContext view = Plan();
    const int held = factory_->GetNbGeometries();
    // The factory's references, with the request (which keeps one) made.
    const auto references = [&] {
      // The pair leaves the count as it was. Release is used only because it returns the number of
      // references.
      factory_->AddRef();
      return factory_->Release();
    };
    // Made before the baseline is read. If the request were first created inside the generation,
    // its own reference would look like one that was not given back.
    Request();
    const ULONG referenced = references();
    // The lambdas reach the members through the test object, so they act on the map and feature of
    // the latest SetUp, not on those present when the table was built.
    c.arrange();
    VOQDftGenResult* results = nullptr;
    int count = -1;
    EXPECT_EQ(Request()->GetTemporaryGeometry(&view, &results, &count), c.status);
    EXPECT_EQ(count, -1);
    EXPECT_EQ(results, nullptr);
    EXPECT_EQ(references(), referenced) << "the factory is given back on this return too";
    EXPECT_EQ(Reports() + VOQAssertionCount(kRequestSource), c.reports);
    // Disarmed before the release, so that the fault can disturb neither the clean-up nor the next
    // row.
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(Request()->ReleaseTmpGeomety(), S_OK);
    EXPECT_EQ(factory_->GetNbGeometries(), held) << "what was made is released";
  }
  const VOQDftGenContext view = Plan();
  EXPECT_EQ(Request()->GetTemporaryGeometry(&view, nullptr, nullptr), E_INVALIDARG);
}

// The second generation must first drop the bodies of the first. Otherwise the count could reach
// 16, or a single release would not bring the factory back to its starting number.
TEST_F(VOQCldFtrZLevelMapDftGeometryTest, AGenerationNotReleasedGoesBeforeTheNext) {
  const int before = factory_->GetNbGeometries();
  Temporary(Plan());
  const Geometry again = Temporary(Plan());
  EXPECT_EQ(again.count, 8) << "the count is this generation's";
  Request()->ReleaseTmpGeomety();
  EXPECT_EQ(factory_->GetNbGeometries(), before);
}

TEST_F(VOQCldFtrZLevelMapDftGeometryTest, WithoutAFactoryTheRequestReportsAndReleasesNothing) {
  // Must come before the first use of the request, whose constructor looks up the factory.
  document_->SetGeometricFactory(nullptr);
  EXPECT_EQ(Temporary(Plan()).status, E_FAIL);
  EXPECT_EQ(VOQAssertionCount(kRequestSource), 1) << "the constructor found no factory";
  EXPECT_EQ(Request()->ReleaseTmpGeomety(), E_UNEXPECTED);
  // One report comes from the constructor and one from the release, so the failed generation in
  // between adds none of its own.
  EXPECT_EQ(VOQAssertionCount(kRequestSource), 2);
}

TEST_F(VOQCldFtrZLevelMapDftGeometryTest, EachCallWritesItsNameToTheDebugStream) {
  std::ostringstream trace;
  // Redirected for the two calls only. The old stream is put back before the checks because the
  // local one ends with the test.
  std::ostream* previous = VOQZEKOutput::SetOut(&trace);
  Temporary(Plan());
  Request()->ReleaseTmpGeomety();
  VOQZEKOutput::SetOut(previous);
  const std::string lines = trace.str();
  // These checks look for each line anywhere in the trace, so they do not fix the order of the
  // calls.
  EXPECT_NE(lines.find("VOQCldFtrZLevelMapDftGenRequest::GetTmpGeometryImpl\n"), std::string::npos);
  EXPECT_NE(lines.find("VOQIDftGenParamAccess Name = ISO\n"), std::string::npos);
  EXPECT_NE(lines.find("VOQCldFtrZLevelMapDftGenParamAccess::GetPathToObject\nCloud.ZLevelMap\n"), std::string::npos);
  EXPECT_NE(lines.find("VOQCldFtrZLevelMapDftGenRequest::ReleaseTmpGeomety\n"), std::string::npos);
}
