// The watershed feature's basins on three pits in a bowl: the segmentation, the merge under
// the depth threshold and its display, the basin maps across recomputations and rebuilds,
// the segmentation modes, and the longest flow paths of the basins.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <set>

#include "VOQI3DGeoVisu.h"
#include "VOQITrnWatershedObservable.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQWatershedObserver.h"
#include "VOQWatershedPitsFixture.h"

namespace {

constexpr const char* kImpl = "VOQTrnWatershedFtrImpl";

// Runs the feature on a terrain with three pits whose basins are numbered 1 to 3. The helpers
// reach the merger, the sink of a basin, its longest path and the scans listed in a body.
class VOQTrnWatershedSegmentationTest : public VOQWatershedPitsFixture {
 protected:
  // Null when the feature keeps no merger, which tests use to see whether a merge took place.
  VOQPolyBasinMergerOperator* Merger() {
    VOQPolyBasinMergerOperator* op = nullptr;
    watershed_->GetMergerOperator(op);
    return op;
  }
  // Needs a set that holds its mesh, so it works on the working set and not on the unmerged one.
  VOQMathPoint Sink(const VOQTrnWatershedFtrSetOfBasins& set, int id) {
    VOQMathPoint p;
    EXPECT_EQ(set.GetMesh()->GetVertexPosition(set.segmentationData.basins.at(id).sinkVertex, p), S_OK);
    return p;
  }
  // The longest-path scan of the i-th basin shown (from 0).
  VOQCldScan* LongestPath(int i, int* number = nullptr) {
    VOQCldScan* scan = nullptr;
    // Preset to a number that is no basin id. The index counts the basins shown from 0, while the
    // number answered is the id, which starts at 1.
    int n = -1;
    EXPECT_EQ(watershed_->ComputeLongestPath(Basins().at(static_cast<std::size_t>(i)), scan, n), S_OK);
    if (number) *number = n;
    return scan;
  }
  std::vector<VOQCldScan*> ListedScans(VOQCldBody* body) {
    VOQListPtrVOQCldCell cells;
    body->GetAllCells(cells, VOQCldScan::TypeCode, 1);
    std::vector<VOQCldScan*> scans;
    // The cast is sound because the list was filtered by the type code of scans.
    for (VOQCldCell* cell : cells) scans.push_back(static_cast<VOQCldScan*>(cell));
    return scans;
  }
};

TEST_F(VOQTrnWatershedSegmentationTest, TheSegmentationHasOneBasinPerPitInBothSets) {
  ASSERT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  VOQTrnWatershedFtrSetOfBasins* working = watershed_->GetMergedSetOfBasins();
  VOQTrnWatershedFtrSetOfBasins* unmerged = watershed_->GetSetOfBasins();
  ASSERT_NE(working, nullptr);
  ASSERT_NE(unmerged, nullptr);
  // Two separate objects with equal data: a merge can change the working set while the unmerged
  // one keeps the segmentation.
  ASSERT_NE(working, unmerged);
  ASSERT_EQ(working->segmentationData.basins.size(), 3u);
  EXPECT_EQ(unmerged->segmentationData, working->segmentationData);
  EXPECT_NE(working->GetMesh(), nullptr);
  EXPECT_EQ(working->body, body_);
  EXPECT_EQ(unmerged->GetMesh(), nullptr) << "the unmerged set keeps the data alone";
  EXPECT_EQ(unmerged->body, nullptr);
  EXPECT_TRUE(working->records.empty()) << "nothing shown yet";
  EXPECT_EQ(Count(VOQCldCell::TypeCode), 0);

  // Basin ids 1, 2 and 3 belong to the pits at x = 20, 0 and -20. The sink is a vertex of the mesh
  // and may lie a little beside the pit's centre.
  const double pits[] = {20.0, 0.0, -20.0};
  for (int id = 1; id <= 3; ++id) {
    const VOQMathPoint sink = Sink(*working, id);
    EXPECT_NEAR(sink.GetX(), pits[id - 1], 1.5) << id;
    EXPECT_EQ(sink.GetY(), 0.0) << id;
  }
  // The spill depths the other tests rely on.
  EXPECT_GT(Depth(3), 2.0);
  EXPECT_LT(Depth(3), 5.0);
  // The depths are ordered 2 < basin 3 < 5 < basin 2 < basin 1. A threshold of 5.0 therefore
  // merges basin 3 alone, and 2.0 merges none.
  EXPECT_GT(Depth(2), 5.0);
  EXPECT_GT(Depth(1), Depth(2));
  EXPECT_EQ(working->minimumDepth, Depth(3));
  EXPECT_EQ(working->maximumDepth, Depth(1));
}

TEST_F(VOQTrnWatershedSegmentationTest, AThresholdBetweenTwoSpillDepthsShowsTheMergedBasins) {
  ASSERT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  // Copied by value, so the triangle counts before the merge stay available after it.
  const VOQPolyWatershedSegmentationData_t unmerged = watershed_->GetSetOfBasins()->segmentationData;
  // Halfway between the spill depths of basins 3 and 2, so that basin 3 alone falls below the
  // threshold.
  ASSERT_EQ(Segment((Depth(3) + Depth(2)) / 2), S_OK);

  const std::vector<VOQCldPolygon*> basins = Basins();
  ASSERT_EQ(basins.size(), 2u) << "the shallow pit joins the middle one";
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Basin.2"}));
  VOQTrnWatershedFtrSetOfBasins* working = watershed_->GetMergedSetOfBasins();
  ASSERT_EQ(working->records.size(), 2u);
  const std::vector<int> palette[] = {{204, 137, 210}, {252, 109, 163}};
  for (std::size_t k = 0; k < 2; ++k) {
    const VOQTrnWatershedFtrBasin& record = working->records[k];
    EXPECT_EQ(record.polygon, basins[k]);
    // Record k shows basin k + 1 and points into the working set's own data.
    EXPECT_EQ(record.record, &working->segmentationData.basins.at(static_cast<int>(k) + 1));
    EXPECT_EQ(ColourOf(basins[k]), palette[k]) << "palette row of the id";
    EXPECT_EQ((std::vector<int>{record.record->color[0], record.record->color[1], record.record->color[2]}), palette[k])
        << "the record carries the colour shown";
    EXPECT_EQ(basins[k]->GetNbTriangles(), static_cast<int>(record.record->triangles.size()));
    const VOQTrnWatershedAttributes* attribute = AttributeOf(basins[k]);
    ASSERT_NE(attribute, nullptr);
    double area = 0, perimeter = 0, depth = 0;
    attribute->GetAreaAttribute(area);
    attribute->GetPerimeterAttribute(perimeter);
    attribute->GetDepthAttribute(depth);
    // The area is computed again from the polygon and may differ by rounding, while perimeter and
    // depth must equal the record exactly.
    EXPECT_NEAR(area, record.record->area, 1e-9 * record.record->area) << "the x-y area of the polygon";
    EXPECT_EQ(perimeter, record.record->perimeter);
    EXPECT_EQ(depth, record.record->depth);
    unsigned char r = 0, g = 0, b = 0;
    attribute->GetDefaultColor(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), palette[k]);
  }
  // The merged basin 2 holds the triangles of the former basins 2 and 3, none lost and none
  // doubled.
  EXPECT_EQ(working->records[1].record->triangles.size(),
            unmerged.basins.at(2).triangles.size() + unmerged.basins.at(3).triangles.size());

  VOQListPtrVOQCldCell clouds;
  body_->GetAllCells(clouds, VOQCldCloud::TypeCode, 1);
  ASSERT_EQ(clouds.Size(), 1) << "one sink cloud";
  // The list of cells counts from 1.
  auto* sinks = static_cast<VOQCldCloud*>(clouds[1]);
  EXPECT_EQ(AttributeOf(sinks), nullptr);
  ASSERT_EQ(sinks->GetNbPoints(), 2);
  for (int i = 1; i <= 2; ++i) {
    VOQMathPoint p;
    sinks->GetPoint(i, p);
    // The points follow the basin ids: point i is the sink of basin i after the merge.
    EXPECT_EQ(p, Sink(*working, i));
    // Preset to values other than the expected black with full opacity, so a call that writes
    // nothing is noticed.
    unsigned char r = 9, g = 9, b = 9, a = 0;
    EXPECT_EQ(sinks->GetPointColor(i, r, g, b, a), S_OK);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{0, 0, 0, 255}));
    int symbol = 0;
    sinks->GetPointSymbol(i, symbol);
    EXPECT_EQ(symbol, 5);
  }
  EXPECT_NE(Merger(), nullptr) << "a positive threshold keeps the merger";
  EXPECT_EQ(terrainBody_->GetNbCells(), 2) << "the terrain's body is not the display's";
}

TEST_F(VOQTrnWatershedSegmentationTest, TheBasinMapsLastWhileTheThresholdStaysPositiveAndTheSame) {
  ASSERT_EQ(Segment(5.0), S_OK) << "computes the segmentation first";
  ASSERT_EQ(Basins().size(), 2u);
  // Names and colours given to a basin are kept in maps apart from the sets, which is what lets
  // them return after a recomputation.
  watershed_->SetBasinName(Basins()[1], "Marsh");
  watershed_->SetBasinColor(Basins()[1], 1, 2, 3);
  ASSERT_EQ(Segment(5.0), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Marsh"}));
  EXPECT_EQ(ColourOf(Basins()[1]), (std::vector<int>{1, 2, 3}));

  // Drops both sets, so the next call has to segment again, while the maps remain.
  watershed_->ClearSetsOfBasins();
  ASSERT_EQ(Segment(5.0), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Marsh"})) << "found again after a recomputation";

  // Going from 5.0 to 0.0 is a change of threshold, which empties the maps; the old "Marsh" must
  // not return on any basin.
  ASSERT_EQ(Segment(0.0), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Basin.2", "Basin.3"})) << "a new threshold";
  EXPECT_EQ(Merger(), nullptr) << "nothing merged at 0";
  // Here the threshold stays 0 from one call to the next, and the name is lost all the same:
  // keeping the maps requires a positive threshold.
  watershed_->SetBasinName(Basins()[2], "Pond");
  ASSERT_EQ(Segment(0.0), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Basin.2", "Basin.3"})) << "0 empties them each time";

  ASSERT_EQ(Segment(5.0), S_OK);
  EXPECT_EQ(Basins().size(), 2u);
  // At 2.0 no basin is shallow enough to merge, so all three return. Had the merge started from
  // the two basins left by 5.0, there would still be two.
  ASSERT_EQ(Segment(2.0), S_OK);
  EXPECT_EQ(Basins().size(), 3u) << "a merge starts from the unmerged basins";
  // The merger is kept for a positive threshold even when it merged nothing.
  EXPECT_NE(Merger(), nullptr);
}

TEST_F(VOQTrnWatershedSegmentationTest, SegmentationModesComputeAlwaysOnlyWithoutSetsOrNever) {
  // Tried first, while no set exists, since a set left by another mode would hide that nothing is
  // computed.
  watershed_->SetSegmentationMode(2);
  EXPECT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), nullptr) << "mode 2 never computes";
  watershed_->SetSegmentationMode(1);
  ASSERT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  VOQTrnWatershedFtrSetOfBasins* first = watershed_->GetMergedSetOfBasins();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), first) << "mode 1 keeps a working set";
  // Mode 0 computes although a working set exists, which the changed address shows.
  watershed_->SetSegmentationMode(0);
  EXPECT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  EXPECT_NE(watershed_->GetMergedSetOfBasins(), first) << "mode 0 computes again";
  EXPECT_EQ(watershed_->GetMergedSetOfBasins()->segmentationData.basins.size(), 3u);
}

TEST_F(VOQTrnWatershedSegmentationTest, AFailedOrInterruptedSegmentationLeavesTheSetsInPlace) {
  ASSERT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  // Kept as addresses: an attempt that fails must leave these same objects in place, not equal
  // replacements.
  VOQTrnWatershedFtrSetOfBasins* working = watershed_->GetMergedSetOfBasins();
  VOQTrnWatershedFtrSetOfBasins* unmerged = watershed_->GetSetOfBasins();
  VOQWatershedObserver* observer = VOQWatershedObserver::Make();
  VOQITrnWatershedObservable_var(feature_)->AddObserver(observer);

  // The fault strikes one run. The next call below answers S_OK, so it no longer meets the fault.
  VOQFaultPoints::Arm("VOQPolyWatershedSegmentationOperator::Run");
  EXPECT_EQ(watershed_->ComputeSegmentation(nullptr), E_FAIL);
  ASSERT_FALSE(observer->heard.empty());
  EXPECT_EQ(observer->heard.back().what, "failed");
  EXPECT_EQ(observer->heard.back().type, Watershed_Type_Segmentation);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), working);
  EXPECT_EQ(watershed_->GetSetOfBasins(), unmerged);

  // Interrupts from within the progress report, in the middle of the run. The call then answers
  // S_OK, unlike a failure, but the new result is discarded.
  observer->onProgress = [this] { watershed_->Interrupt(); };
  EXPECT_EQ(watershed_->ComputeSegmentation(nullptr), S_OK);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), working) << "interrupted";
  EXPECT_EQ(watershed_->GetSetOfBasins(), unmerged);
  EXPECT_EQ(working->segmentationData.basins.size(), 3u);
  // The observer is taken off the feature before the test gives up its own reference.
  VOQITrnWatershedObservable_var(feature_)->RemoveObserver(observer);
  observer->Release();
}

TEST_F(VOQTrnWatershedSegmentationTest, AThresholdThatIsNotPositiveOrZeroChangesNothing) {
  VOQCldBody* none = nullptr;
  // The null body is refused although no segmentation has been computed, so this check does not
  // depend on the sets.
  EXPECT_EQ(watershed_->CreateSegmentation(none), E_FAIL) << "a null body, even without sets";
  ASSERT_EQ(Segment(5.0), S_OK);
  watershed_->SetBasinName(Basins()[1], "Marsh");
  VOQTrnWatershedFtrSetOfBasins* working = watershed_->GetMergedSetOfBasins();
  VOQPolyBasinMergerOperator* merger = Merger();
  const int cells = Count(VOQCldCell::TypeCode);
  // NaN is tried beside -1 because each ordered comparison with it is false: a check for "less
  // than 0" alone would let it through.
  for (double bad : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
    VOQAssertionRecord::Clear();
    EXPECT_EQ(Segment(bad), E_UNEXPECTED) << bad;
    EXPECT_EQ(Reports(kImpl), 1) << bad;
    // Same set, same records, same merger and same number of cells: the threshold is refused
    // before anything is changed.
    EXPECT_EQ(watershed_->GetMergedSetOfBasins(), working);
    EXPECT_EQ(working->records.size(), 2u);
    EXPECT_EQ(Merger(), merger);
    EXPECT_EQ(Count(VOQCldCell::TypeCode), cells);
  }
  // The refused values must not count as a change of threshold. Otherwise the return to 5.0 would
  // empty the maps and the basin would be called Basin.2 again.
  ASSERT_EQ(Segment(5.0), S_OK);
  EXPECT_EQ(BasinNames()[1], "Marsh") << "the maps stayed";
}

TEST_F(VOQTrnWatershedSegmentationTest, AnInterruptionDuringTheMergeKeepsThePreviousMerger) {
  ASSERT_EQ(Segment(5.0), S_OK);
  VOQPolyBasinMergerOperator* kept = Merger();
  ASSERT_NE(kept, nullptr);
  VOQWatershedObserver* observer = VOQWatershedObserver::Make();
  VOQITrnWatershedObservable_var(feature_)->AddObserver(observer);
  // The interruption comes with the merge's own progress, as the segmentation already exists from
  // the first call.
  observer->onProgress = [this] { watershed_->Interrupt(); };
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);  // a new computation
  // An interrupted merge answers E_FAIL, whereas an interrupted segmentation answers S_OK.
  EXPECT_EQ(Segment(2.0), E_FAIL);
  // Shows that the callback was reached at all, without which the kept merger would prove nothing.
  EXPECT_FALSE(observer->heard.empty()) << "the merge reported progress";
  EXPECT_EQ(Merger(), kept);
  VOQITrnWatershedObservable_var(feature_)->RemoveObserver(observer);
  observer->Release();
}

TEST_F(VOQTrnWatershedSegmentationTest, DisplayModesOneAnd0x80WithoutBasinsCleanTheDisplay) {
  // The basins are shown when bit 0x10 is set: 0x90 is 0x80 + 0x10 and shows them, 0x81 is 0x80 +
  // 1 and does not.
  struct Case {
    unsigned short mode;
    bool shown;
  } cases[] = {{1, false}, {0x80, false}, {0x81, false}, {0x90, true}, {0x10, true}};
  for (const Case& c : cases) {
    ASSERT_EQ(watershed_->SetDisplayMode(c.mode), S_OK);
    ASSERT_EQ(Segment(5.0), S_OK) << c.mode;
    EXPECT_EQ(Basins().size(), c.shown ? 2u : 0u) << c.mode;
    EXPECT_EQ(Count(VOQCldCloud::TypeCode), c.shown ? 1 : 0) << c.mode;
    // The display mode concerns the cells alone. The merge runs and the working set has its two
    // records in each case.
    EXPECT_EQ(watershed_->GetMergedSetOfBasins()->records.size(), 2u) << "merged all the same: " << c.mode;
  }
}

TEST_F(VOQTrnWatershedSegmentationTest, TheLongestPathOfABasinIsOneScanKeptByItsRecord) {
  // Threshold 0 keeps all three basins and no merger, so the path has to be found without one.
  ASSERT_EQ(Segment(0.0), S_OK);
  ASSERT_EQ(Merger(), nullptr);
  int number = -1;
  VOQCldScan* scan = LongestPath(2, &number);
  ASSERT_NE(scan, nullptr) << "without merger too";
  EXPECT_EQ(number, 3) << "the basin's id";
  EXPECT_EQ(TypeOf(scan), Watershed_Type_LongestPath);
  // Computing the path makes the scan, but only ShowLongestPath lists it in the body.
  EXPECT_FALSE(body_->IsListed(scan)) << "not shown yet";
  ASSERT_GE(scan->GetNbPoints(), 2);
  VOQMathPoint end;
  scan->GetPoint(scan->GetNbPoints(), end);
  VOQTrnWatershedFtrSetOfBasins* working = watershed_->GetMergedSetOfBasins();
  EXPECT_EQ(end, Sink(*working, 3)) << "down to the sink";
  const VOQTrnWatershedFtrBasin& record = working->records[2];
  EXPECT_EQ(record.longestPathScan, scan);
  // The stored length is compared with the scan's within rounding, while the attribute must hold
  // exactly the record's value.
  EXPECT_NEAR(record.longestPathLength, scan->GetLength(), 1e-9);
  double length = 0;
  AttributeOf(Basins()[2])->GetLPLengthAttribute(length);
  EXPECT_EQ(length, record.longestPathLength);
  // The second call finds the scan in the record and returns it instead of making another.
  EXPECT_EQ(LongestPath(2), scan) << "computed once";

  const VOQI3DGeoVisu_var visu(scan);
  VOQRep* rep = visu->GetRep();
  ASSERT_NE(rep, nullptr);
  // The order of these calls is part of what is checked, not just their values.
  EXPECT_EQ(rep->GetInheritanceModeCalls(), (std::vector<int>{2, 0x1004, 0x10, 0x40}));
  const VOQGraphicAttributeSet& shade = rep->GetGraphicAttributeSet();
  EXPECT_EQ((std::vector<int>{shade.GetRed(), shade.GetGreen(), shade.GetBlue(), shade.GetOpacity()}),
            (std::vector<int>{90, 191, 255, 255}));

  ASSERT_EQ(watershed_->ShowLongestPath(Basins()[2], 1), S_OK);
  EXPECT_TRUE(body_->IsListed(scan));
  EXPECT_EQ(NameOf(scan), "Longest path3") << "the number follows directly";
  unsigned char r = 0, g = 0, b = 0;
  struct Case {
    std::vector<int> cell, answered;
  } colours[] = {{{}, {90, 191, 255}}, {{99, 99, 99}, {90, 191, 255}}, {{10, 20, 30}, {10, 20, 30}}};
  // A scan without a colour of its own answers the initial one, and 99, 99, 99 counts as no colour
  // too. A third colour is answered as it stands.
  for (const Case& c : colours) {
    if (!c.cell.empty())
      Colour(scan, static_cast<unsigned char>(c.cell[0]), static_cast<unsigned char>(c.cell[1]),
             static_cast<unsigned char>(c.cell[2]));
    ASSERT_EQ(watershed_->GetLongestPathColor(Basins()[2], r, g, b), S_OK);
    EXPECT_EQ((std::vector<int>{r, g, b}), c.answered);
  }
  ASSERT_EQ(watershed_->ShowLongestPath(Basins()[2], 0), S_OK);
  EXPECT_FALSE(body_->IsListed(scan));
  // Hiding takes the scan off the body's list but does not make the record forget it.
  EXPECT_EQ(working->records[2].longestPathScan, scan) << "hidden, still the record's";

  // Has the type of a basin but was put in by hand, so no record of the working set refers to it.
  VOQCldPolygon* stranger = Polygon(Watershed_Type_Segmentation);
  VOQCldScan* none = nullptr;
  EXPECT_EQ(watershed_->ComputeLongestPath(stranger, none, number), E_FAIL) << "no record";
  EXPECT_EQ(watershed_->ShowLongestPath(stranger, 1), E_FAIL);
}

TEST_F(VOQTrnWatershedSegmentationTest, ABasinThatIsItsSinkAloneHasNoLongestPath) {
  // A pit v whose three neighbours all drain away, much more steeply, to three low pits on the
  // boundary: v's basin has its triangles but no vertex but v drains to it.
  VOQCldBody* terrainBody = factory_->CreateCldBody();
  VOQCldPolygon* mesh = factory_->CreateCldPolygon(terrainBody);
  // Vertex 1 is the pit at height 0, and 2 to 4 are its neighbours at height 1. From vertex 2 the
  // ground falls 1 over a distance of 2 towards the pit, but 101 over about 2.5 towards vertex 5.
  for (const VOQMathPoint& p :
       {VOQMathPoint(0, 0, 0), VOQMathPoint(2, 0, 1), VOQMathPoint(-1, 1.7, 1), VOQMathPoint(-1, -1.7, 1),
        VOQMathPoint(1.5, 2.5, -100), VOQMathPoint(-3, 0, -100), VOQMathPoint(1.5, -2.5, -100)})
    mesh->AddVertex(p);
  // The first three triangles are the fan around the pit; the other three join its neighbours to
  // the low vertices.
  for (const auto& t : {std::array{1, 2, 3}, std::array{1, 3, 4}, std::array{1, 4, 2}, std::array{2, 5, 3},
                        std::array{3, 6, 4}, std::array{4, 7, 2}})
    ASSERT_NE(mesh->AddTriangle(t[0], t[1], t[2]), 0);
  mesh->Complete();
  terrainBody->AddCell(mesh);
  VOQISpecObject_var dimple = Make("TrnSurface", "VeltrixPhase2.feat");
  dimple->SetResult(terrainBody);
  ASSERT_EQ(watershed_->SetTerrain(dimple), S_OK);
  ASSERT_EQ(Segment(0.0), S_OK);
  // The three low vertices and the pit in the middle give four basins, of which the pit's comes
  // last.
  ASSERT_EQ(Basins().size(), 4u);
  VOQCldPolygon* alone = Basins()[3];
  ASSERT_EQ(alone->GetNbTriangles(), 3) << "the pit's fan";
  // Counts the owned cells and not the listed ones, so that a scan made and left unlisted would
  // also be noticed.
  const int made = body_->GetNbOwnedCells();
  VOQCldScan* scan = nullptr;
  int number = 0;
  EXPECT_EQ(watershed_->ComputeLongestPath(alone, scan, number), E_FAIL);
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(watershed_->ShowLongestPath(alone, 1), E_FAIL);
  EXPECT_EQ(body_->GetNbOwnedCells(), made) << "no scan made";
  EXPECT_EQ(watershed_->GetMergedSetOfBasins()->records[3].longestPathLength, 0.0);
  EXPECT_NE(LongestPath(0), nullptr) << "a boundary pit's path: one edge down";
}

TEST_F(VOQTrnWatershedSegmentationTest, AKeptLongestPathScanOutlivesTheResultBodyThatARebuildReplaces) {
  ASSERT_EQ(Segment(5.0), S_OK);
  ASSERT_EQ(watershed_->ShowLongestPath(Basins()[1], 1), S_OK);
  VOQCldScan* shown = watershed_->GetMergedSetOfBasins()->records[1].longestPathScan;
  ASSERT_NE(shown, nullptr);
  // Read while the old body is in place, to check later that the scan kept its points.
  const int points = shown->GetNbPoints();
  // The name is put on the cell and not given through SetBasinName, so the maps learn of it only
  // from the collection that follows.
  Name(Basins()[1], "Marsh");
  ASSERT_EQ(watershed_->CollectExistingBasinResults(), S_OK);

  // A rebuild: a new result body takes the place of the old one, which leaves the model.
  VOQCldBody* old = body_;
  body_ = factory_->CreateCldBody();
  feature_->SetResult(body_);
  // The scan was shown in the old body and has to survive its removal, since the maps still refer
  // to it.
  ASSERT_EQ(factory_->Remove(old), S_OK);
  // Clears the records but not the maps, which alone carry the name and the path scan over to the
  // new body.
  watershed_->ClearSetsOfBasins();
  ASSERT_EQ(Segment(5.0), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Marsh"})) << "the names collected";
  ASSERT_EQ(watershed_->ShowLongestPath(Basins()[1], 1), S_OK);
  const std::vector<VOQCldScan*> listed = ListedScans(body_);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], shown) << "the kept scan, shown in the new body";
  EXPECT_EQ(listed[0]->GetNbPoints(), points);
  EXPECT_EQ(NameOf(listed[0]), "Longest path2");

  // With the maps emptied as well, nothing links the basin to its former scan, so a new one is
  // made and listed beside the old one.
  watershed_->ClearBasinMaps();
  watershed_->ClearSetsOfBasins();
  ASSERT_EQ(Segment(5.0), S_OK);
  ASSERT_EQ(watershed_->ShowLongestPath(Basins()[1], 1), S_OK);
  EXPECT_EQ(ListedScans(body_).size(), 2u) << "without the map, a scan of its own";
}

TEST_F(VOQTrnWatershedSegmentationTest, CollectingResultsNeedsTheirAttributesAndPoints) {
  EXPECT_EQ(watershed_->CollectExistingBasinResults(), S_OK) << "an empty body";
  VOQCldPolygon* renamed = Polygon(Watershed_Type_Segmentation, 4.0);
  Name(renamed, "Lake");
  Colour(renamed, 5, 6, 7);
  Polygon(Watershed_Type_Contribution, 2.0);
  // The renamed basin is collected and the catchment is passed over without an error.
  ASSERT_EQ(watershed_->CollectExistingBasinResults(), S_OK) << "a catchment area is no basin";

  // Has the type of a longest path but no point, which makes the whole collection fail.
  VOQCldScan* empty = factory_->CreateCldScan(body_);
  Mark(empty, Watershed_Type_LongestPath);
  body_->AddCell(empty);
  EXPECT_EQ(watershed_->CollectExistingBasinResults(), E_FAIL) << "a longest path without point";
  // Taken out again, so that the next failure can come from the polygon alone.
  body_->RemoveCell(empty);
  Polygon(WatershedType_Undefined);
  EXPECT_EQ(watershed_->CollectExistingBasinResults(), E_UNEXPECTED) << "a polygon without attribute";
  EXPECT_GT(Reports(kImpl), 0);
}

}  // namespace
