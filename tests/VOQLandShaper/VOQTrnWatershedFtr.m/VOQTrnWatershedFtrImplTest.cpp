// The watershed feature: its attributes and colours, the water-drop colour and paths, the
// check of the basins' figures, what a change of terrain drops, and its progress callback.
#include <gtest/gtest.h>

#include <vector>

#include "VOQCldPolygonServices.h"
#include "VOQISpecAttrAccess.h"
#include "VOQIZvrParm.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQTrnWatershedFtrSetOfBasins.h"
#include "VOQTrnWatershedServices.h"
#include "VOQWatershedFixture.h"

namespace {

// Checks the feature's own methods without running a build: stored values are written and read
// back, cells are placed by hand in a result body, and interfaces are hidden to reach the failure
// paths. Return codes are checked together with the side effects, since several methods append to
// the caller's list, fall back to defaults or succeed while changing a flag. This name selects the
// assertion reports to count, which separates an expected failure, such as an unset terrain, from
// a reported fault.
constexpr const char* kImpl = "VOQTrnWatershedFtrImpl";

// The helpers reach the "Colors" attribute directly as well as through the feature, because
// GetColors fills in defaults and so cannot show what is really stored.
class VOQTrnWatershedFtrImplTest : public VOQWatershedFixture {
 protected:
  // Gives an empty list when nothing was ever written, where GetColors would answer with the
  // defaults.
  std::vector<int> StoredColors() {
    VOQISpecAttrAccess_var access = feature_;
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Colors"));
    // The list returned belongs to the caller, so the pointer frees it on each path, and it may be
    // null.
    std::unique_ptr<VOQRawCollint> stored(access->GetListOfIntegers(key));
    return stored ? stored->data() : std::vector<int>();
  }
  // Writes a list of any length, which SetColors cannot do as it stores all 12 values.
  void StoreColors(const std::vector<int>& values) {
    VOQISpecAttrAccess_var access = feature_;
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("Colors"));
    const VOQRawCollint list(values);
    ASSERT_EQ(access->SetListOfIntegers(key, &list), S_OK);
  }
  // Starts from an empty list because GetColors appends to what it is given.
  std::vector<int> ColorsOf(WatershedType type) {
    std::vector<int> rgb;
    EXPECT_EQ(watershed_->GetColors(type, rgb), S_OK);
    return rgb;
  }
};

TEST_F(VOQTrnWatershedFtrImplTest, ColoursAreTheDefaultsUntilSetAndEachTypeHasItsTriple) {
  struct Case {
    WatershedType type;
    std::vector<int> unset;
  } cases[] = {
      {WatershedType_Ridge, {255, 165, 79}},   {WatershedType_Slope, {255, 232, 9}},
      {WatershedType_Valley, {100, 149, 237}}, {WatershedType_Waterdrop, {0, 100, 161}},
      {Watershed_Type_Segmentation, {}},       {WatershedType_Undefined, {}},
  };
  // The types without a colour also answer S_OK and add nothing, so a caller has to look at the
  // size of the list.
  for (const Case& c : cases) EXPECT_EQ(ColorsOf(c.type), c.unset) << c.type;

  std::vector<int> appended = {7};
  watershed_->GetColors(WatershedType_Slope, appended);
  EXPECT_EQ(appended, (std::vector<int>{7, 255, 232, 9})) << "the triple is appended";

  EXPECT_EQ(watershed_->SetColors(WatershedType_Ridge, {1, 2, 3}), S_OK);
  // The first write stores all four triples in the order water drop, valley, ridge, slope. Ridge
  // is the third, so 1, 2, 3 lands at positions 6 to 8 and the defaults fill the rest.
  EXPECT_EQ(StoredColors(), (std::vector<int>{0, 100, 161, 100, 149, 237, 1, 2, 3, 255, 232, 9}));
  EXPECT_EQ(ColorsOf(WatershedType_Ridge), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(watershed_->SetColors(WatershedType_Waterdrop, {4, 5, 6}), S_OK);
  // The second write starts from the stored list, so the ridge keeps its 1, 2, 3.
  EXPECT_EQ(StoredColors(), (std::vector<int>{4, 5, 6, 100, 149, 237, 1, 2, 3, 255, 232, 9}));
}

// Setting is stricter than reading: a type without colour is refused here, while GetColors accepts
// it.
TEST_F(VOQTrnWatershedFtrImplTest, RefusedColoursWriteNothing) {
  struct Case {
    WatershedType type;
    std::vector<int> rgb;
    const char* why;
  } cases[] = {
      {WatershedType_Ridge, {1, 2}, "two values"},
      {WatershedType_Ridge, {1, 2, 3, 4}, "four values"},
      {WatershedType_Undefined, {1, 2, 3}, "type 0"},
      {Watershed_Type_Segmentation, {1, 2, 3}, "a type without colour"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(watershed_->SetColors(c.type, c.rgb), E_FAIL) << c.why;
    // An empty list proves that the refusal comes before the defaults are written out.
    EXPECT_TRUE(StoredColors().empty()) << c.why;
  }
}

TEST_F(VOQTrnWatershedFtrImplTest, AShortStoredListTakesTheDefaultsForItsMissingPositions) {
  // Four values cover the water drop and the red of the valley. The gaps are filled value by
  // value, not triple by triple, so the valley reads 6 from the list and 149, 237 from the
  // defaults.
  StoreColors({9, 8, 7, 6});
  EXPECT_EQ(ColorsOf(WatershedType_Waterdrop), (std::vector<int>{9, 8, 7}));
  EXPECT_EQ(ColorsOf(WatershedType_Valley), (std::vector<int>{6, 149, 237}));
  EXPECT_EQ(ColorsOf(WatershedType_Slope), (std::vector<int>{255, 232, 9}));
  EXPECT_EQ(watershed_->SetColors(WatershedType_Slope, {1, 1, 1}), S_OK);
  // Writing the slope also fixes the defaults of the gap in the store: positions 4 to 8 become
  // 149, 237, 255, 165, 79.
  EXPECT_EQ(StoredColors(), (std::vector<int>{9, 8, 7, 6, 149, 237, 255, 165, 79, 1, 1, 1})) << "always 12";
}

TEST_F(VOQTrnWatershedFtrImplTest, AttributesRoundTripWithTheKeysOfTheCatalog) {
  EXPECT_EQ(watershed_->SetExtendedMode(1), S_OK);
  // 0x1D2 has a ninth bit set. Keeping the low 8 bits drops 0x100 and leaves 0xD2, and the call
  // still answers S_OK.
  EXPECT_EQ(watershed_->SetDisplayMode(0x1D2), S_OK);
  EXPECT_EQ(watershed_->SetMinimumExtensionSlope(0.2), S_OK);
  EXPECT_EQ(watershed_->SetDepthThreshold(1500.0), S_OK);
  unsigned char extended = 0;
  unsigned short mode = 0;
  double slope = 0, depth = 0;
  EXPECT_EQ(watershed_->GetExtendedMode(extended), S_OK);
  EXPECT_EQ(watershed_->GetDisplayMode(mode), S_OK);
  watershed_->GetMinimumExtensionSlope(slope);
  watershed_->GetDepthThreshold(depth);
  EXPECT_EQ(extended, 1);
  EXPECT_EQ(mode, 0xD2) << "the low 8 bits are stored";
  EXPECT_EQ(slope, 0.2);
  EXPECT_EQ(depth, 1500.0);
  VOQIZvrParm_var parm;
  ASSERT_EQ(watershed_->GetDepthThresholdParm(parm), S_OK);
  EXPECT_TRUE(parm);

  VOQISpecObject_var terrain = Make("TrnSurface", "VeltrixPhase2.feat");
  VOQISpecObject_var read;
  EXPECT_EQ(watershed_->GetTerrain(read), E_FAIL) << "unset";
  EXPECT_EQ(Reports(kImpl), 0) << "an unset terrain is no fault";
  EXPECT_EQ(watershed_->SetTerrain(terrain), S_OK);
  EXPECT_EQ(watershed_->GetTerrain(read), S_OK);
  EXPECT_EQ(read, terrain);

  // The list takes the feature itself as well as the terrain; only its size is compared after
  // reading.
  VOQListValVOQISpecObject_var inputs = {terrain, feature_};
  EXPECT_EQ(watershed_->SetContributionInput(inputs), S_OK);
  VOQListValVOQISpecObject_var back;
  EXPECT_EQ(watershed_->GetContributionInput(back), S_OK);
  EXPECT_EQ(back.Size(), 2);

  VOQRawColldouble points = {1, 2, 3, 4, 5, 6};
  VOQRawColldouble appended = {0};
  // Unlike an unset terrain, unset start points are a success that adds nothing.
  EXPECT_EQ(watershed_->GetStartPointsWaterDrop(appended), S_OK) << "unset";
  EXPECT_EQ(appended.Size(), 1);
  EXPECT_EQ(watershed_->SetStartPointsWaterDrop(points), S_OK);
  watershed_->GetStartPointsWaterDrop(appended);
  // The 0 already in the list stays in front, so a caller that reuses a list must empty it first.
  EXPECT_EQ(appended, (VOQRawColldouble{0, 1, 2, 3, 4, 5, 6}));
}

// The display mode is the exception: without its store it still succeeds with mode 1, which asks
// for no computed display.
TEST_F(VOQTrnWatershedFtrImplTest, AFeatureWithoutAttributeAccessAnswersTheDisplayModeOneAndFailsTheRest) {
  feature_->HideInterface(VOQISpecAttrAccess::ClassId());
  unsigned short mode = 0;
  EXPECT_EQ(watershed_->GetDisplayMode(mode), S_OK);
  EXPECT_EQ(mode, 1);
  VOQISpecObject_var terrain;
  EXPECT_EQ(watershed_->GetTerrain(terrain), E_FAIL);
  // A value no threshold would have, so that a write by the failing call could be seen.
  double depth = -1;
  EXPECT_EQ(watershed_->GetDepthThreshold(depth), E_FAIL);
  EXPECT_EQ(depth, -1) << "untouched";
  std::vector<int> rgb;
  EXPECT_EQ(watershed_->GetColors(WatershedType_Ridge, rgb), E_FAIL);
  EXPECT_EQ(watershed_->SetColors(WatershedType_Ridge, {1, 2, 3}), E_FAIL);
  // Here the failures are reported, in contrast to a terrain that is merely unset.
  EXPECT_GT(Reports(kImpl), 0);
  // Gives the feature its attributes back before the fixture takes it down.
  feature_->ShowInterface(VOQISpecAttrAccess::ClassId());
}

TEST_F(VOQTrnWatershedFtrImplTest, TheWaterDropColourIsTheStoredOneWithoutResultBodyElseThatOfTheDropScans) {
  // The flag starts at 9 so that both answers, 0 and 1, show that it was written.
  unsigned char found = 9, r = 0, g = 0, b = 0;
  EXPECT_EQ(watershed_->GetWaterDropColor(r, g, b), S_OK);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 100, 161}));
  EXPECT_EQ(watershed_->SetWaterDropColor(10, 20, 30, found), S_OK);
  // 0 says that no drop scan was recoloured. The call succeeds all the same, and the colour is
  // kept on the feature.
  EXPECT_EQ(found, 0);
  watershed_->GetWaterDropColor(r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({10, 20, 30}));

  // Adding a scan gives the feature a result body, and from here on the stored 10, 20, 30 is no
  // longer what is read.
  Scan(WatershedType_Ridge);
  watershed_->GetWaterDropColor(r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 100, 161})) << "a body without drop scan";

  Scan(WatershedType_Undefined);  // reported and skipped
  VOQCldScan* first = Scan(WatershedType_Waterdrop);
  VOQCldScan* second = Scan(WatershedType_Waterdrop);
  // Only the first drop scan gets a colour, so the reading below shows that the first one decides.
  Colour(first, 1, 2, 3);
  Name(second, "Water drop.2");  // cells are coloured through their attributes
  watershed_->GetWaterDropColor(r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 3}));
  // Reading takes one scan, writing changes every drop scan: both must show the new colour
  // afterwards.
  EXPECT_EQ(watershed_->SetWaterDropColor(40, 50, 60, found), S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(ColourOf(first), std::vector<int>({40, 50, 60}));
  EXPECT_EQ(ColourOf(second), std::vector<int>({40, 50, 60}));
  EXPECT_GT(Reports(kImpl), 0) << "the scan without attribute";
}

TEST_F(VOQTrnWatershedFtrImplTest, ClearingTheWaterPathsEmptiesTheStartPointsToo) {
  VOQTrnWaterPath path;
  path.color = VOQTrnWaterPath::PackColor(1, 2, 3);
  path.points = {{0, 0, 5}, {1, 0, 4}};
  // Red sits in the lowest byte, then green and blue, with 0xFF on top: 1, 2, 3 packs to
  // 0xFF030201.
  EXPECT_EQ(path.color, 0xFF030201u);
  EXPECT_EQ(watershed_->AddWaterPath(path), S_OK);
  // The same path again counts as a second one; nothing is merged.
  watershed_->AddWaterPath(path);
  ASSERT_EQ(watershed_->GetWaterPaths()->size(), 2u);
  watershed_->SetStartPointsWaterDrop({1, 2, 3});
  watershed_->ClearWaterPaths();
  EXPECT_TRUE(watershed_->GetWaterPaths()->empty());
  VOQRawColldouble points;
  watershed_->GetStartPointsWaterDrop(points);
  EXPECT_EQ(points.Size(), 0);
}

// The check answers through two channels: the return code says whether the cells could be
// examined, the up-to-date flag whether a basin lacks its figures.
TEST_F(VOQTrnWatershedFtrImplTest, ABasinWithoutFiguresMarksTheFeatureNotUpToDate) {
  EXPECT_EQ(watershed_->CheckBasinAttributes(), E_FAIL) << "no result body";
  struct Case {
    WatershedType type;
    double area;
    bool upToDate;
    const char* why;
  } cases[] = {
      {Watershed_Type_Contribution, 0.0, true, "a catchment area without figures is no basin"},
      {Watershed_Type_Segmentation, 2.5, true, "a basin with its figures"},
      {Watershed_Type_Segmentation, 0.0, false, "a basin without figures"},
  };
  for (const Case& c : cases) {
    // Takes the polygon of the case before away, so the flag speaks for the polygon of this case
    // alone.
    Result()->RemoveCell(VOQCldPolygonServices::GetFirstPolygon(Result()));
    // The polygon is made without an attribute, then marked with the type of the case and given
    // its area.
    Mark(Polygon(WatershedType_Undefined), c.type)->SetAreaAttribute(c.area);
    // Set again for each case, because the check is seen only by its clearing of the flag.
    feature_->SetUpToDate(true);
    // S_OK holds for the last case too: a basin without figures is a finding, not a failure.
    EXPECT_EQ(watershed_->CheckBasinAttributes(), S_OK) << c.why;
    EXPECT_EQ(feature_->IsUpToDate() != 0, c.upToDate) << c.why;
  }
  Result()->RemoveCell(VOQCldPolygonServices::GetFirstPolygon(Result()));
  Polygon(WatershedType_Undefined);
  EXPECT_EQ(watershed_->CheckBasinAttributes(), E_UNEXPECTED) << "a polygon without attribute";
  // One report in the whole test, so neither the missing body at the start nor the basin without
  // figures raised any.
  EXPECT_EQ(Reports(kImpl), 1);
}

TEST_F(VOQTrnWatershedFtrImplTest, TheCallbackIsMadeOnceAndInterruptReachesIt) {
  // Interrupting is harmless when nothing has been computed.
  EXPECT_EQ(watershed_->Interrupt(), S_OK) << "no callback yet";
  VOQTrnWatershedFtrCallBack* first = nullptr;
  ASSERT_EQ(watershed_->GetCallBack(first), S_OK);
  VOQPolyOperatorCallback* callback = AsOperatorCallback(first);
  ASSERT_NE(callback, nullptr);
  EXPECT_STREQ(callback->IsA(), "VOQTrnWatershedFtrCallBack");
  EXPECT_EQ(callback->IsInterrupted(), 0);
  watershed_->Interrupt();
  EXPECT_EQ(callback->IsInterrupted(), 1);
  VOQTrnWatershedFtrCallBack* again = nullptr;
  watershed_->GetCallBack(again);
  // The object is kept for the life of the feature and only its state is renewed, so a pointer
  // held by an earlier caller stays good but loses its interrupt request.
  EXPECT_EQ(again, first) << "the same object, made afresh";
  EXPECT_EQ(callback->IsInterrupted(), 0);
}

TEST_F(VOQTrnWatershedFtrImplTest, ChangingTheTerrainDropsTheSetsMapsAndPathsButKeepsTheRest) {
  VOQTrnWaterPath path;
  path.points = {{0, 0, 1}};
  watershed_->AddWaterPath(path);
  watershed_->SetStartPointsWaterDrop({0, 0, 1});
  unsigned char found = 0;
  // There is no result body yet, so this colour goes to the feature's own store, where the change
  // of terrain must leave it.
  watershed_->SetWaterDropColor(1, 2, 3, found);
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);

  // The paths and start points belong to the old surface, which is why they go with it.
  EXPECT_EQ(watershed_->SetTerrain(Make("TrnSurface", "VeltrixPhase2.feat")), S_OK);
  EXPECT_TRUE(watershed_->GetWaterPaths()->empty());
  VOQRawColldouble points;
  watershed_->GetStartPointsWaterDrop(points);
  EXPECT_EQ(points.Size(), 0);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), nullptr);
  EXPECT_EQ(watershed_->GetSetOfBasins(), nullptr);
  VOQPolyBasinMergerOperator* merger = nullptr;
  watershed_->GetMergerOperator(merger);
  EXPECT_EQ(merger, nullptr);
  unsigned char r = 0, g = 0, b = 0;
  watershed_->GetWaterDropColor(r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({1, 2, 3})) << "the water-drop colour stays";
  VOQTrnWatershedFtrCallBack* same = nullptr;
  watershed_->GetCallBack(same);
  // An operator that holds the callback can go on using it after the terrain has changed.
  EXPECT_EQ(same, callback);
}

// The body starts empty and is handed to the methods that would add cells, so its count at the end
// shows whether a failing call left something behind.
TEST_F(VOQTrnWatershedFtrImplTest, WithoutTerrainTheComputationsFailAndMakeNothing) {
  VOQCldBody* body = Result();
  VOQCldScan* scan = nullptr;
  int number = 0;
  unsigned char r = 0, g = 0, b = 0;
  EXPECT_EQ(watershed_->ComputeSegmentation(nullptr), E_FAIL) << "the terrain's code";
  EXPECT_GT(Reports(kImpl), 0);
  EXPECT_EQ(watershed_->CreateSegmentation(body), E_FAIL);
  EXPECT_EQ(watershed_->DropWater(VOQMathLine(), 0, 0, 0, body), E_FAIL);
  EXPECT_EQ(watershed_->ComputeWaterDrops(0, 0, 0, body), E_FAIL);
  EXPECT_EQ(watershed_->ShowLongestPath(nullptr, 1), E_FAIL);
  EXPECT_EQ(watershed_->GetLongestPathColor(nullptr, r, g, b), E_FAIL);
  EXPECT_EQ(watershed_->ComputeLongestPath(nullptr, scan, number), E_FAIL);
  // Collecting is the exception among these calls: finding no basins is a success, and no set is
  // made for them.
  EXPECT_EQ(watershed_->CollectExistingBasinResults(), S_OK);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), nullptr);
  EXPECT_EQ(body->GetNbCells(), 0);
  // The export needs the working set of basins, which a failed segmentation does not leave.
  EXPECT_EQ(watershed_->XMLExport("report.xml", {}, {}), E_FAIL) << "no working set to report";
}

}  // namespace
