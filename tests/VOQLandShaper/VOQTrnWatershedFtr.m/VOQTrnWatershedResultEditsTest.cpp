// Edits of a watershed feature's results without recomputation: removing the basin display,
// all results or the water drops, recolouring one kind or all, showing and hiding.
#include <gtest/gtest.h>

#include "VOQCldPolygonServices.h"
#include "VOQICldVisUtilitiesUniCell.h"
#include "VOQIMMNotifier.h"
#include "VOQMMNotifierExt.h"
#include "VOQMsgCatalog.h"
#include "VOQTrnWatershedServices.h"
#include "VOQWatershedFixture.h"

namespace {

using S = VOQTrnWatershedServices;

// Works on cells placed by hand in the feature's result body, so no terrain is computed. The
// helpers tell whether a cell is listed or shown and how many redraws were asked for.
class VOQTrnWatershedResultEditsTest : public VOQWatershedFixture {
 protected:
  bool Listed(VOQCldCell* cell) { return Result()->IsListed(cell, 1); }
  static bool Shown(VOQCldCell* cell) { return VOQICldVisUtilitiesUniCell_var(cell)->IsShown() != 0; }
  // Needs the feature's notifier to be the extension that records redraws. Tests compare the
  // number before and after a call.
  std::size_t Redraws() {
    VOQIMMNotifier_var notifier = feature_;
    return dynamic_cast<VOQMMNotifierExt*>(notifier.get())->GetRedrawnObjects().size();
  }
  static VOQUnicodeString Text(const char* key) { return VOQMsgCatalog::BuildMessage("VOQTrnWatershedFtr", key); }
};

TEST_F(VOQTrnWatershedResultEditsTest, TheBasinDisplayLeavesABodyWithItsOneCloudOrNone) {
  // A body's sinks are recognised as its one cloud. With none there is nothing to remove; with one
  // it goes; with two the choice is ambiguous, so both stay and the call fails.
  struct Case {
    int clouds;
    HRESULT hr;
    int cloudsLeft;
  } cases[] = {{0, S_OK, 0}, {1, S_OK, 0}, {2, E_FAIL, 2}};
  for (const Case& c : cases) {
    VOQCldBody* body = factory_->CreateCldBody();
    // Three polygons that differ in their type alone: the basin goes, while the catchment and the
    // polygon of undefined type stay.
    VOQCldPolygon* basin = Polygon(Watershed_Type_Segmentation, 0.0, body);
    VOQCldPolygon* catchment = Polygon(Watershed_Type_Contribution, 0.0, body);
    VOQCldPolygon* plain = Polygon(WatershedType_Undefined, 0.0, body);
    VOQCldSetOfScans* boundaries = factory_->CreateCldSetOfScans(body);
    Mark(boundaries, Watershed_Type_SegmentationBoundary);
    body->AddCell(boundaries);
    // Without a type attribute the set cannot be told to be a boundary, so it is kept and reported
    // once.
    VOQCldSetOfScans* unmarked = factory_->CreateCldSetOfScans(body);
    body->AddCell(unmarked);
    for (int k = 0; k < c.clouds; ++k) {
      VOQCldCloud* cloud = factory_->CreateCldCloud(body);
      cloud->AddPoint(k, 0, 0);
      body->AddCell(cloud);
    }
    // Emptied in each round, so that the one report counted below belongs to this case.
    VOQAssertionRecord::Clear();
    EXPECT_EQ(S::CleanBasinVisuFromBody(body), c.hr) << c.clouds << " clouds";
    // Basin and boundaries are gone even in the case of two clouds: the E_FAIL concerns the clouds
    // and does not stop the rest.
    EXPECT_FALSE(body->IsListed(basin, 1));
    EXPECT_FALSE(body->IsListed(boundaries, 1));
    EXPECT_TRUE(body->IsListed(catchment, 1) && body->IsListed(plain, 1) && body->IsListed(unmarked, 1));
    EXPECT_EQ(body->GetNbCells(VOQCldCloud::TypeCode, 1), c.cloudsLeft) << c.clouds << " clouds";
    EXPECT_EQ(Reports("VOQTrnWatershedServices"), 1) << "the set without attribute";
  }
  VOQCldBody* none = nullptr;
  EXPECT_EQ(S::CleanBasinVisuFromBody(none), E_UNEXPECTED);
}

TEST_F(VOQTrnWatershedResultEditsTest, RemovingAllResultsKeepsCatchmentsRenamedBasinsDropsAndPaths) {
  VOQCldPolygon* basin = Polygon(Watershed_Type_Segmentation);
  // The generated name, the catalogue's text for the type followed by a number, marks a basin
  // nobody renamed. Such a basin is removed, while "Lake" protects the next one.
  Name(basin, (Text("Type.WatershedSegmentation") + VOQUnicodeString(".1")).ConvertToChar());
  VOQCldPolygon* renamed = Polygon(Watershed_Type_Segmentation);
  Name(renamed, "Lake");
  VOQCldPolygon* catchment = Polygon(Watershed_Type_Contribution);
  // The catchment carries a generated name too, which shows that it is kept for its type and not
  // for its name.
  Name(catchment, (Text("Type.WatershedContribution") + VOQUnicodeString(".1")).ConvertToChar());
  VOQCldSetOfScans* ridges = Set(WatershedType_Ridge);
  // Fetched before the removal, to check below that the line goes together with its set.
  VOQCldScan* ridgeLine = ridges->GetScan(1);
  VOQCldVectors* slopes = Vectors();
  VOQCldCloud* sinks = Cloud();
  VOQCldScan* drop = Scan(WatershedType_Waterdrop);
  VOQCldScan* path = Scan(Watershed_Type_LongestPath);
  EXPECT_EQ(S::RemoveAllResults(watershed_), S_OK);
  for (VOQCldCell* gone : std::vector<VOQCldCell*>{basin, ridges, ridgeLine, slopes, sinks})
    EXPECT_FALSE(Result()->IsListed(gone, 0)) << gone->IsA();
  for (VOQCldCell* kept : std::vector<VOQCldCell*>{renamed, catchment, drop, path})
    EXPECT_TRUE(Listed(kept)) << kept->IsA();
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), nullptr);
}

// Vector cells are taken for the slopes when there is exactly one. The single cell of the test
// above is removed, whereas the two here are left alone.
TEST_F(VOQTrnWatershedResultEditsTest, TwoVectorCellsAreNotTheSlopesAndStay) {
  VOQCldVectors* first = Vectors();
  VOQCldVectors* second = Vectors();
  EXPECT_EQ(S::RemoveAllResults(watershed_), S_OK);
  EXPECT_TRUE(Listed(first) && Listed(second));
  // A feature without results has nothing to remove and succeeds; a null feature is an error.
  EXPECT_EQ(S::RemoveAllResults(Make("TrnWatershed", "Dunmere.feat")), S_OK) << "no result body";
  EXPECT_EQ(S::RemoveAllResults(nullptr), E_UNEXPECTED);
}

TEST_F(VOQTrnWatershedResultEditsTest, RemovingTheWaterDropsKeepsTheStoredPaths) {
  VOQCldScan* drop = Scan(WatershedType_Waterdrop);
  VOQCldScan* ridge = Scan(WatershedType_Ridge);
  VOQCldScan* unmarked = Scan(WatershedType_Undefined);
  // The stored path belongs to the feature and the drop is a cell of the body. Removing the
  // display must not touch the stored one.
  VOQTrnWaterPath stored;
  watershed_->AddWaterPath(stored);
  EXPECT_EQ(S::RemoveWaterPaths(watershed_), S_OK);
  EXPECT_FALSE(Listed(drop));
  EXPECT_TRUE(Listed(ridge) && Listed(unmarked));
  EXPECT_EQ(watershed_->GetWaterPaths()->size(), 1u);
  EXPECT_EQ(Reports("VOQTrnWatershedServices"), 1) << "the scan without attribute";
}

TEST_F(VOQTrnWatershedResultEditsTest, OnlyTheFirstRidgeSetIsUpdatedAndItsScansReplaceTheList) {
  VOQCldSetOfScans* ridges = Set(WatershedType_Ridge, 2);
  // A second set of the same type, placed after the first, to show that the search stops at the
  // first match.
  VOQCldSetOfScans* moreRidges = Set(WatershedType_Ridge, 1);
  Set(WatershedType_Valley, 1);
  watershed_->SetColors(WatershedType_Ridge, {1, 2, 3});
  // The lines of both ridge sets are named alike, so a missing colour on the second set can come
  // from its position alone.
  for (int i = 1; i <= 2; ++i) Name(ridges->GetScan(i), "line");
  Name(moreRidges->GetScan(1), "line");
  // An unrelated cell is put in the list beforehand, to tell replacing from appending.
  VOQListPtrVOQCldCell cells = {Polygon(WatershedType_Undefined)};
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, WatershedType_Ridge, 1, cells), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{ridges->GetScan(1), ridges->GetScan(2)})) << "replaced";
  EXPECT_EQ(ColourOf(ridges->GetScan(2)), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(ColourOf(moreRidges->GetScan(1)).empty()) << "the second ridge set is not handled";

  unsigned char found = 0;
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, WatershedType_Valley, 0, found), S_OK);
  EXPECT_EQ(found, 1);
  // The scan does exist, so the answer 0 with S_OK means that this type is passed over, unlike the
  // undefined type, which is refused as an argument.
  Scan(Watershed_Type_LongestPath);
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, Watershed_Type_LongestPath, 1, found), S_OK);
  EXPECT_EQ(found, 0) << "longest paths are not updated here";
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, WatershedType_Undefined, 1, found), E_INVALIDARG);
}

TEST_F(VOQTrnWatershedResultEditsTest, TwoVectorCellsAreNeitherFoundNorRecoloured) {
  VOQCldVectors* first = Vectors();
  Name(first, "Slope");
  unsigned char found = 1;
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, WatershedType_Slope, 1, found), S_OK);
  EXPECT_EQ(found, 1) << "one vector cell: the slopes";
  // No colour was set for slopes in this test, so this is the feature's initial one.
  EXPECT_EQ(ColourOf(first), (std::vector<int>{255, 232, 9}));
  // Black differs from the slope colour, so an unwanted recolouring by the next call would show.
  Colour(first, 0, 0, 0);
  // The second vector cell makes the slopes ambiguous, and from here on neither cell counts as
  // them.
  Vectors();
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, WatershedType_Slope, 1, found), S_OK);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(ColourOf(first), (std::vector<int>{0, 0, 0}));
}

TEST_F(VOQTrnWatershedResultEditsTest, BasinsAreAppendedAndTheDropsTakeTheFeaturesColour) {
  VOQCldPolygon* basin = Polygon(Watershed_Type_Segmentation);
  VOQCldPolygon* other = Polygon(Watershed_Type_Segmentation);
  Polygon(Watershed_Type_Contribution);
  Cloud();
  // Already in the list before the call. For basins it must stay in front, whereas the ridge lines
  // replaced the list's content.
  VOQCldCell* before = Scan(WatershedType_Undefined);
  VOQListPtrVOQCldCell cells = {before};
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, Watershed_Type_Segmentation, 0, cells), S_OK);
  EXPECT_EQ(cells, (VOQListPtrVOQCldCell{before, basin, other})) << "appended; the sinks are not collected";

  VOQCldScan* drops[2] = {Scan(WatershedType_Waterdrop), Scan(WatershedType_Waterdrop)};
  for (VOQCldScan* d : drops) Name(d, "drop");
  // Set after the drops were made: the colour must come from the feature at the time of the
  // update.
  watershed_->SetColors(WatershedType_Waterdrop, {7, 7, 7});
  unsigned char found = 0;
  EXPECT_EQ(S::UpdateDisplay(watershed_, 0, WatershedType_Waterdrop, 1, found), S_OK);
  EXPECT_EQ(found, 1);
  for (VOQCldScan* d : drops) EXPECT_EQ(ColourOf(d), (std::vector<int>{7, 7, 7})) << "every drop";
}

TEST_F(VOQTrnWatershedResultEditsTest, ResettingTheDisplayLeavesCatchmentsAndLongestPaths) {
  VOQCldScan* drop = Scan(WatershedType_Waterdrop);
  VOQCldScan* path = Scan(Watershed_Type_LongestPath);
  VOQCldPolygon* catchment = Polygon(Watershed_Type_Contribution);
  VOQCldSetOfScans* valleys = Set(WatershedType_Valley, 1);
  // All four cells start from the same colour, so those the reset leaves out can be recognised by
  // still having it.
  for (VOQCldCell* c : std::vector<VOQCldCell*>{drop, path, catchment, valleys->GetScan(1)}) Colour(c, 1, 1, 1);
  EXPECT_EQ(S::ResetDisplay(watershed_), S_OK);
  // The feature's initial colours for drops and valleys, as the test sets none.
  EXPECT_EQ(ColourOf(drop), (std::vector<int>{0, 100, 161}));
  EXPECT_EQ(ColourOf(valleys->GetScan(1)), (std::vector<int>{100, 149, 237}));
  EXPECT_EQ(ColourOf(path), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(ColourOf(catchment), (std::vector<int>{1, 1, 1}));
}

TEST_F(VOQTrnWatershedResultEditsTest, ShowingAndHidingNeedsAFeatureUpToDate) {
  VOQCldPolygon* basin = Polygon(Watershed_Type_Segmentation);
  VOQCldCloud* sinks = Cloud();
  VOQCldSetOfScans* boundaries = Set(Watershed_Type_SegmentationBoundary, 2);
  VOQCldPolygon* catchment = Polygon(Watershed_Type_Contribution);
  // A feature not up to date answers S_FALSE, and both visibility and redraw count must stay as
  // they are.
  feature_->SetUpToDate(false);
  const std::size_t redraws = Redraws();
  EXPECT_EQ(S::UpdateDisplayOnly(watershed_, 0, Watershed_Type_Segmentation), S_FALSE);
  EXPECT_TRUE(Shown(basin));
  EXPECT_EQ(Redraws(), redraws) << "no redraw";

  feature_->SetUpToDate(true);
  // The second argument 0 hides and 1 shows. The sinks follow the basins, while catchments and
  // boundaries have to be addressed by their own type.
  EXPECT_EQ(S::UpdateDisplayOnly(watershed_, 0, Watershed_Type_Segmentation), S_OK);
  EXPECT_FALSE(Shown(basin));
  EXPECT_FALSE(Shown(sinks));
  EXPECT_TRUE(Shown(catchment));
  EXPECT_TRUE(Shown(boundaries->GetScan(1)));
  // One redraw for the call, although it hid two cells.
  EXPECT_EQ(Redraws(), redraws + 1);
  EXPECT_EQ(S::UpdateDisplayOnly(watershed_, 0, Watershed_Type_SegmentationBoundary), S_OK);
  EXPECT_FALSE(Shown(boundaries->GetScan(1)) || Shown(boundaries->GetScan(2))) << "a set through its scans";
  EXPECT_EQ(S::UpdateDisplayOnly(watershed_, 1, Watershed_Type_Segmentation), S_OK);
  EXPECT_TRUE(Shown(basin) && Shown(sinks));
  EXPECT_EQ(S::UpdateDisplayOnly(watershed_, 1, WatershedType_Undefined), E_INVALIDARG);
}

TEST_F(VOQTrnWatershedResultEditsTest, ScanAndVectorColours) {
  // Neither 0 nor 1, so the check below fails if the call leaves the flag unwritten.
  unsigned char found = 9;
  EXPECT_EQ(S::UpdateRVScanColor(watershed_, 1, 2, 3, WatershedType_Ridge, found), S_OK);
  EXPECT_EQ(found, 0) << "no result body";
  VOQCldSetOfScans* ridges = Set(WatershedType_Ridge, 1);
  VOQCldScan* line = ridges->GetScan(1);
  // The line carries the type itself, besides being inside a ridge set.
  Mark(line, WatershedType_Ridge);
  Name(line, "ridge");
  VOQCldScan* valley = Scan(WatershedType_Valley);
  Name(valley, "valley");
  EXPECT_EQ(S::UpdateRVScanColor(watershed_, 1, 2, 3, WatershedType_Ridge, found), S_OK);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(ColourOf(line), (std::vector<int>{1, 2, 3})) << "reached inside its set";
  EXPECT_TRUE(ColourOf(valley).empty());

  // No vector cell exists yet: the call succeeds and tells through the flag that it found nothing.
  EXPECT_EQ(S::UpdateSlopeVectorColor(watershed_, 4, 5, 6, found), S_OK);
  EXPECT_EQ(found, 0);
  // Two vector cells on purpose: unlike UpdateDisplay, this call does not need a single one and
  // colours both.
  VOQCldVectors* slopes[2] = {Vectors(), Vectors()};
  for (VOQCldVectors* v : slopes) Name(v, "slope");
  EXPECT_EQ(S::UpdateSlopeVectorColor(watershed_, 4, 5, 6, found), S_OK);
  EXPECT_EQ(found, 1);
  for (VOQCldVectors* v : slopes) EXPECT_EQ(ColourOf(v), (std::vector<int>{4, 5, 6}));
}

}  // namespace
