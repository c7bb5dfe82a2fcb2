// Water drops on the watershed feature's pits in a bowl: start lists, drops that miss the
// terrain, the scans and water paths made, drops carried across a basin merged away at the
// threshold, the part's placement, the water-drop engine made on demand (also after a change
// of terrain dropped the segmentation), and what a change of terrain drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "VOQCldGenServices.h"
#include "VOQI3DGeoVisu.h"
#include "VOQMathTransformation.h"
#include "VOQTrnWaterPath.h"
#include "VOQWatershedPitsFixture.h"

namespace {

// Launches water drops on a segmented bowl and checks what each one leaves behind. A test first
// segments at a threshold, then drops water along a line with DropWater or from the stored start
// list with ComputeWaterDrops, and reads the result back as scans in a body, as water paths and
// through GetLastWaterDrop. The last-drop query describes only the latest attempt, so its result
// has to be read before the next drop. Expected end points are sinks of the unmerged basins, which
// stay available beside the merged ones.
constexpr const char* kImpl = "VOQTrnWatershedFtrImpl";

class VOQTrnWatershedWaterDropTest : public VOQWatershedPitsFixture {
 protected:
  void TearDown() override {
    // The part transformation is set through a static call and would outlive the test that moved
    // the part, so the default one is put back whatever the test did.
    VOQCldGenServices::SetPartTransformation(VOQMathTransformation());
    VOQWatershedPitsFixture::TearDown();
  }
  // The line points straight up from z = -100, so x and y alone decide where it meets the terrain,
  // or whether it misses.
  static VOQMathLine Vertical(double x, double y) { return {VOQMathPoint(x, y, -100.0), VOQMathVector(0, 0, 1)}; }
  // Null means either that the latest attempt made no scan or that there is no engine: the query
  // leaves the pointer alone in that second case, and it starts as null here.
  VOQCldScan* LastDrop() {
    VOQCldScan* scan = nullptr;
    unsigned char first = 0, second = 0;
    watershed_->GetLastWaterDrop(scan, first, second);
    return scan;
  }
  std::vector<VOQCldScan*> Drops(VOQCldBody* body = nullptr) {
    VOQListPtrVOQCldCell cells;
    (body ? body : body_)->GetAllCells(cells, VOQCldScan::TypeCode, 1);
    std::vector<VOQCldScan*> drops;
    // The body is asked for scans only, which is what makes the static cast valid; the type check
    // then keeps the water drops among them.
    for (VOQCldCell* cell : cells)
      if (TypeOf(cell) == WatershedType_Waterdrop) drops.push_back(static_cast<VOQCldScan*>(cell));
    return drops;
  }
  static std::vector<VOQMathPoint> Points(const VOQCldScan* scan) {
    std::vector<VOQMathPoint> points(static_cast<std::size_t>(scan->GetNbPoints()));
    // Scan points count from 1 and the vector from 0, so point 1 lands at index 0.
    for (int i = 1; i <= scan->GetNbPoints(); ++i) scan->GetPoint(i, points[static_cast<std::size_t>(i - 1)]);
    return points;
  }
  // The sink of basin `id` of the unmerged segmentation.
  VOQMathPoint UnmergedSink(int id) {
    VOQMathPoint p;
    // The sink is a vertex number from the unmerged set, looked up in the mesh of the merged set,
    // so both sets must exist: call this after Segment, not after a change of terrain. An unknown
    // id throws.
    const int v = watershed_->GetSetOfBasins()->segmentationData.basins.at(id).sinkVertex;
    watershed_->GetMergedSetOfBasins()->GetMesh()->GetVertexPosition(v, p);
    return p;
  }
  VOQRawColldouble StartPoints() {
    VOQRawColldouble points;
    watershed_->GetStartPointsWaterDrop(points);
    return points;
  }
};

TEST_F(VOQTrnWatershedWaterDropTest, AStartListThatIsNoSetOfTriplesOrEmptyDropsNothing) {
  ASSERT_EQ(Segment(5.0), S_OK);
  // The setter accepts four numbers; it is the computation that turns them down with S_FALSE,
  // whereas an empty list gives E_FAIL. Neither leaves a scan or a path.
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop({1, 2, 3, 4}), S_OK);
  EXPECT_EQ(watershed_->ComputeWaterDrops(10, 20, 30, body_), S_FALSE);
  EXPECT_TRUE(Drops().empty());
  EXPECT_TRUE(watershed_->GetWaterPaths()->empty());
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop({}), S_OK);
  EXPECT_EQ(watershed_->ComputeWaterDrops(10, 20, 30, body_), E_FAIL);
  EXPECT_TRUE(Drops().empty());
}

TEST_F(VOQTrnWatershedWaterDropTest, EachStartPointOnTheTerrainGivesAScanAndAWaterPath) {
  ASSERT_EQ(Segment(5.0), S_OK);
  // Four triples: one above the deep pit, one far off the terrain, and two that differ only in z.
  // Three of them give drops.
  const VOQRawColldouble starts = {20.3, 4.6, 0, 500, 500, 0, -5.2, 3.1, 100, -5.2, 3.1, -100};
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop(starts), S_OK);
  ASSERT_EQ(watershed_->ComputeWaterDrops(10, 20, 30, body_), S_OK);
  EXPECT_EQ(StartPoints(), starts) << "the start points stay";
  EXPECT_EQ(Reports(kImpl), 1) << "the point off the terrain made no scan";
  EXPECT_NE(LastDrop(), nullptr);

  const std::vector<VOQCldScan*> drops = Drops();
  ASSERT_EQ(drops.size(), 3u);
  const std::vector<VOQTrnWaterPath>& paths = *watershed_->GetWaterPaths();
  ASSERT_EQ(paths.size(), 3u);
  // Scans and paths are paired by index, and the triple that missed leaves no gap: k = 0 is the
  // drop from 20.3, k = 1 and 2 are those from -5.2.
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(paths[k].color, VOQTrnWaterPath::PackColor(10, 20, 30));
    EXPECT_EQ(paths[k].points, Points(drops[k]));
    EXPECT_EQ(NameOf(drops[k]), "Water drop." + std::to_string(drops[k]->GetNbPoints()));
    EXPECT_EQ(ColourOf(drops[k]), (std::vector<int>{10, 20, 30}));
    unsigned char r = 0, g = 0, b = 0;
    AttributeOf(drops[k])->GetDefaultColor(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{10, 20, 30}));
    EXPECT_NEAR(paths[k].points.front().GetX(), k == 0 ? 20.3 : -5.2, 1e-9) << "starts where it fell";
  }
  EXPECT_EQ(paths[1].points, paths[2].points) << "the z of a start point is not read";
  EXPECT_EQ(paths[0].points.back(), UnmergedSink(1)) << "down into the deep pit";

  // A batch whose last point misses the terrain leaves no last scan.
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop({20.3, 4.6, 0, 500, 500, 0}), S_OK);
  ASSERT_EQ(watershed_->ComputeWaterDrops(1, 2, 3, body_), S_OK);
  EXPECT_EQ(watershed_->GetWaterPaths()->size(), 1u) << "emptied, then the one drop";
  EXPECT_EQ(LastDrop(), nullptr);
}

TEST_F(VOQTrnWatershedWaterDropTest, ADropOfSSegmentsIsAScanOfSPlusOnePointsColouredInItsOwnPicture) {
  ASSERT_EQ(Segment(5.0), S_OK);
  VOQCldScan* scan = nullptr;
  // Both start at 9, a value not expected back, so the checks below prove that the query writes
  // them.
  unsigned char first = 9, second = 9;
  watershed_->GetLastWaterDrop(scan, first, second);
  EXPECT_EQ(scan, nullptr) << "an engine, no drop yet";
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 161) << "the water-drop colour until the first drop";
  // Emptying the list first means that the three numbers found later can only come from the drop
  // itself.
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop({}), S_OK);

  ASSERT_EQ(watershed_->DropWater(Vertical(10.5, -6.3), 10, 20, 30, body_), S_OK);
  watershed_->GetLastWaterDrop(scan, first, second);
  ASSERT_NE(scan, nullptr);
  EXPECT_EQ(first, 10);
  EXPECT_EQ(second, 30) << "red and blue";
  EXPECT_TRUE(body_->IsListed(scan));
  EXPECT_EQ(TypeOf(scan), WatershedType_Waterdrop);
  const std::vector<VOQMathPoint> points = Points(scan);
  ASSERT_GE(points.size(), 2u);
  EXPECT_EQ(NameOf(scan), "Water drop." + std::to_string(points.size()));
  // Equal heights are allowed, since a drop may cross a level stretch, but it may not climb.
  for (std::size_t i = 1; i < points.size(); ++i) EXPECT_LE(points[i].GetZ(), points[i - 1].GetZ()) << i;
  EXPECT_EQ(points.back(), UnmergedSink(1));

  const VOQRawColldouble hit = StartPoints();
  ASSERT_EQ(hit.Size(), 3) << "the point hit, appended";
  EXPECT_NEAR(hit[1], 10.5, 1e-9);
  EXPECT_NEAR(hit[2], -6.3, 1e-9);
  // The tolerance is wide because the drop lands on flat triangles, which only approximate the
  // height function; the exact comparison is the one with the scan's first point.
  EXPECT_NEAR(hit[3], Height(10.5, -6.3), 0.5);
  EXPECT_NEAR(hit[3], points.front().GetZ(), 1e-9) << "the drop starts where the line hit";

  VOQRep* rep = VOQI3DGeoVisu_var(scan)->GetRep();
  ASSERT_NE(rep, nullptr);
  EXPECT_EQ(rep->GetInheritanceModeCalls(), (std::vector<int>{2, 0x10, 0x40, 0x1004}));
  const VOQGraphicAttributeSet& shade = rep->GetGraphicAttributeSet();
  EXPECT_EQ((std::vector<int>{shade.GetRed(), shade.GetGreen(), shade.GetBlue(), shade.GetOpacity()}),
            (std::vector<int>{10, 20, 30, 255}));
  VOQRep* bodyRep = VOQI3DGeoVisu_var(body_)->GiveRep();
  ASSERT_NE(bodyRep, nullptr);
  EXPECT_FALSE(bodyRep->Holds(VOQRep::HeldColor)) << "the other cells keep their colours";

  // A miss still succeeds. It clears the last scan yet takes over the new colour, hence null
  // together with 1.
  ASSERT_EQ(watershed_->DropWater(Vertical(500, 500), 1, 2, 3, body_), S_OK) << "off the terrain";
  watershed_->GetLastWaterDrop(scan, first, second);
  EXPECT_EQ(scan, nullptr);
  EXPECT_EQ(first, 1);
  const VOQRawColldouble after = StartPoints();
  // The miss also appends a triple, a repeat of the latest hit: three numbers become six, and
  // position 4 holds the 10.5 of position 1.
  ASSERT_EQ(after.Size(), 6);
  EXPECT_EQ(after[4], hit[1]) << "the last point is the latest hit";
}

TEST_F(VOQTrnWatershedWaterDropTest, ADropIntoAShallowPitMergedAtTheThresholdRunsOnIntoTheDeeperOne) {
  ASSERT_EQ(Segment(5.0), S_OK);
  ASSERT_EQ(watershed_->DropWater(Vertical(-23.4, 2.2), 1, 2, 3, body_), S_OK);
  const std::vector<VOQMathPoint> merged = Points(LastDrop());
  EXPECT_EQ(merged.back(), UnmergedSink(2)) << "spilled into the middle pit";
  // At threshold 5 basin 3 no longer stands alone, but the path still visits its sink before it
  // runs on to sink 2. At threshold 2 the same drop ends in sink 3.
  EXPECT_NE(std::find(merged.begin(), merged.end(), UnmergedSink(3)), merged.end()) << "through the shallow sink";

  ASSERT_EQ(Segment(2.0), S_OK);
  ASSERT_EQ(watershed_->DropWater(Vertical(-23.4, 2.2), 1, 2, 3, body_), S_OK);
  EXPECT_EQ(Points(LastDrop()).back(), UnmergedSink(3)) << "below its spill depth it stays";
}

TEST_F(VOQTrnWatershedWaterDropTest, DropsAreWrittenInThePartsOwnCoordinates) {
  // The line is given in world coordinates and the scan is written in the part's: with the part
  // moved by 1000 along x, a hit at x = 10.5 is stored as -989.5. Heights are unchanged.
  VOQCldGenServices::SetPartTransformation(VOQMathTransformation::Translation({1000, 0, 0}));
  ASSERT_EQ(Segment(5.0), S_OK);
  ASSERT_EQ(watershed_->DropWater(Vertical(10.5, -6.3), 1, 2, 3, body_), S_OK);
  const std::vector<VOQMathPoint> points = Points(LastDrop());
  EXPECT_NEAR(points.front().GetX(), 10.5 - 1000, 1e-9);
  EXPECT_NEAR(points.back().GetX(), UnmergedSink(1).GetX() - 1000, 1e-9);
  EXPECT_EQ(points.back().GetZ(), UnmergedSink(1).GetZ());
}

TEST_F(VOQTrnWatershedWaterDropTest, TheEngineMadeAfterAChangeOfTerrainShowsTheBasinsInTheResultBodyOnly) {
  ASSERT_EQ(Segment(5.0), S_OK);
  // Setting the same terrain again counts as a change and drops the segmentation, so the next drop
  // has to rebuild it.
  ASSERT_EQ(watershed_->SetTerrain(terrain_), S_OK);
  ASSERT_EQ(watershed_->GetSetOfBasins(), nullptr);
  // The engine's own set-up computes the segmentation and merges it, which renews the engine
  // while the first one is still setting up.
  ASSERT_EQ(watershed_->DropWater(Vertical(10.5, -6.3), 1, 2, 3, body_), S_OK);
  EXPECT_NE(LastDrop(), nullptr);
  EXPECT_EQ(Basins().size(), 2u) << "merged at 5 and shown in the watershed's body";
  EXPECT_EQ(terrainBody_->GetNbCells(), 2);
  EXPECT_TRUE(terrainBody_->IsListed(terrainCloud_)) << "the terrain keeps its point cloud";
  EXPECT_TRUE(Basins(terrainBody_).empty());

  // Without result body the engine goes on with the segmentation alone.
  VOQITrnWatershed_var other = Make("TrnWatershed", "Dunmere.feat");
  ASSERT_EQ(other->SetTerrain(terrain_), S_OK);
  // This watershed has no result body of its own, so the drop goes into the body passed in and no
  // basins are shown there.
  VOQCldBody* elsewhere = factory_->CreateCldBody();
  ASSERT_EQ(other->DropWater(Vertical(10.5, -6.3), 1, 2, 3, elsewhere), S_OK);
  EXPECT_EQ(Drops(elsewhere).size(), 1u);
  EXPECT_NE(other->GetSetOfBasins(), nullptr);
  EXPECT_TRUE(Basins(elsewhere).empty());
  EXPECT_EQ(terrainBody_->GetNbCells(), 2);
}

TEST_F(VOQTrnWatershedWaterDropTest, AChangeOfTerrainDropsSetsEngineMergerMapsPathsAndStartPoints) {
  ASSERT_EQ(Segment(5.0), S_OK);
  // The custom name is there to be lost: if the name map survived, the second basin would come
  // back as Marsh at the end.
  watershed_->SetBasinName(Basins()[1], "Marsh");
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop({20.3, 4.6, 0}), S_OK);
  ASSERT_EQ(watershed_->ComputeWaterDrops(1, 2, 3, body_), S_OK);
  ASSERT_FALSE(watershed_->GetWaterPaths()->empty());

  ASSERT_EQ(watershed_->SetTerrain(terrain_), S_OK);
  EXPECT_EQ(watershed_->GetMergedSetOfBasins(), nullptr);
  EXPECT_EQ(watershed_->GetSetOfBasins(), nullptr);
  VOQPolyBasinMergerOperator* merger = nullptr;
  watershed_->GetMergerOperator(merger);
  EXPECT_EQ(merger, nullptr);
  EXPECT_TRUE(watershed_->GetWaterPaths()->empty());
  EXPECT_EQ(StartPoints().Size(), 0);
  // The address of a local serves as a recognisable non-null marker and is not dereferenced.
  // Starting from null could not tell a pointer left alone from one set to null.
  auto* untouched = reinterpret_cast<VOQCldScan*>(&merger);
  VOQCldScan* scan = untouched;
  unsigned char first = 7, second = 7;
  watershed_->GetLastWaterDrop(scan, first, second);
  EXPECT_EQ(scan, untouched) << "no engine";
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  // Asking for the last drop without an engine also touches the start list: it was empty just
  // before the query and now holds one triple of zeros. The size check above therefore has to come
  // first.
  EXPECT_EQ(StartPoints(), (VOQRawColldouble{0, 0, 0}));

  ASSERT_EQ(Segment(5.0), S_OK);
  EXPECT_EQ(BasinNames(), (std::vector<std::string>{"Basin.1", "Basin.2"})) << "the maps went with the terrain";
}

}  // namespace
