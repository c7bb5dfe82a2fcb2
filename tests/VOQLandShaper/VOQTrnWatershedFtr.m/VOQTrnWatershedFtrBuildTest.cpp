// The watershed build on the pits in a bowl: the cells each display mode leaves and what the
// observers hear, the display of slope vectors after the build, its failures step by step,
// and an interruption.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "VOQCldDisplayModes.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldTolerance.h"
#include "VOQFaultPoints.h"
#include "VOQICldDisplayModesEdit.h"
#include "VOQIModelEvents.h"
#include "VOQIVisProperties.h"
#include "VOQPolyRidgeValleyOperator.h"
#include "VOQRecordingVisu.h"
#include "VOQWatershedBuildFixture.h"

namespace {

// Drives complete builds of one watershed feature and compares what they leave behind: the body's
// cells, the build message and the calls heard by the observers. The display mode is a bit mask,
// and the tests choose bits to decide which steps run, arm a fault to stop at one step, or
// interrupt at a percentage. Summary turns a body into counted text lines, so a whole result is
// compared as one map, while RidgeGroups works out on the terrain itself the counts that the table
// cannot hold as constants. Each build uses the segmentation, start points and colours already on
// the feature, so these are set before it.
class VOQTrnWatershedFtrBuildTest : public VOQWatershedBuildFixture {
 protected:
  // The built body's cells (scans of sets included), counted by kind, name (without its
  // number), colour and watershed type: "scan Ridge 255,165,79 1".
  std::map<std::string, int> Summary() {
    // A map makes the comparison independent of the order of the cells, and an unexpected cell
    // shows up as an extra key.
    std::map<std::string, int> summary;
    // The base type code with 0 as second argument lets the cells of every kind through, including
    // those held inside sets.
    for (VOQCldCell* cell : Cells(VOQCldCell::TypeCode, 0)) {
      std::ostringstream line;
      switch (cell->GetCellType()) {
        case VOQCldCloud::TypeCode:
          line << "cloud";
          break;
        case VOQCldScan::TypeCode:
          line << "scan";
          break;
        case VOQCldPolygon::TypeCode:
          line << "polygon";
          break;
        case VOQCldVectors::TypeCode:
          line << "vectors";
          break;
        default:
          line << "set";
          break;
      }
      const std::string name = NameOf(cell);
      // Names end in a running number, so "Ridge.1" and "Ridge.2" both become "Ridge" and add up
      // under one key. A name without a dot is kept whole, because find then gives npos.
      line << " " << (name.empty() ? "-" : name.substr(0, name.find('.'))) << " ";
      const std::vector<int> rgb = ColourOf(cell);
      // A cell without a colour gives an empty list, which must be tested before its three values
      // are indexed.
      if (rgb.empty())
        line << "-";
      else
        line << rgb[0] << "," << rgb[1] << "," << rgb[2];
      // The type is read only from a cell that has the attribute. The dash keeps "no attribute"
      // apart from a type of 0.
      line << " " << (AttributeOf(cell) ? std::to_string(TypeOf(cell)) : "-");
      ++summary[line.str()];
    }
    return summary;
  }
  // Runs the ridge-valley operator on the terrain's mesh with the factory's tolerance and counts
  // the groups of one kind. The build in plain mode is expected to make one scan per group, so
  // this count is its expected number of scans.
  int RidgeGroups(bool ridges) {
    VOQIPolyMesh* mesh = nullptr;
    VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetMesh(mesh);
    const std::unique_ptr<VOQPolyRidgeValleyOperator> op(
        VOQPolyRidgeValleyOperator::CreateInstance(mesh, VOQCldTolerance::GetTolerance(factory_.get())));
    // Gives back the reference obtained from GetMesh; without it each call of this helper would
    // leave one behind.
    mesh->Release();
    op->Run();
    VOQPolyRidgeValleyOperator::Groups groups;
    ridges ? op->GetRidges(groups, nullptr) : op->GetValleys(groups, nullptr);
    return static_cast<int>(groups.size());
  }
};

// Counts that depend on the terrain: the ridge and valley groups of the plain mode, the lines
// of the graph mode; -1 in the table below stands for "as many as the operators give".
TEST_F(VOQTrnWatershedFtrBuildTest, EachDisplayModeLeavesItsCellsAndTellsItsComputation) {
  // Taken before any build. A count of 0 would put an entry of 0 in the expected map, which
  // Summary cannot produce because it only holds lines it has seen at least once.
  const int ridges = RidgeGroups(true), valleys = RidgeGroups(false);
  ASSERT_GT(ridges, 0);
  ASSERT_GT(valleys, 0);
  const std::string basins = "polygon Basin ";
  // One build with its expected outcome. In the told lines the number after "done" is a watershed
  // type when a single kind was computed, as in 2 for slopes alone (0x08) or 5 for basins alone
  // (0x90), and 0 for the mixed mode 0x18 and for the ridge and valley pair 0x06.
  struct Case {
    const char* why;
    unsigned short mode;
    bool extended;
    bool drops;
    std::map<std::string, int> cells;
    std::vector<std::string> told;
  } cases[] = {
      {"1: nothing", 1, false, false, {}, {"before water drops", "done 0", "empty result"}},
      {"1 with start points: the drops alone",
       1,
       false,
       true,
       {{"scan Water drop 0,100,161 4", 2}},
       {"before water drops", "done 0"}},
      {"0x08: one named vector set, no attribute",
       8,
       false,
       false,
       {{"vectors Slope 255,232,9 -", 1}},
       {"before water drops", "done 2"}},
      {"0x06 plain: a set of each kind, one scan per group",
       6,
       false,
       false,
       {{"set - - 1", 1},
        {"set - - 3", 1},
        {"scan Ridge 255,165,79 1", ridges},
        {"scan Valley 100,149,237 3", valleys}},
       {"before water drops", "done 0"}},
      {"0x06 graph: a set of each kind of lines",
       6,
       true,
       false,
       {{"set - - 1", 1}, {"set - - 3", 1}, {"scan Ridge 255,165,79 1", -1}, {"scan Valley 100,149,237 3", -1}},
       {"before water drops", "done 0"}},
      {"0x18: slopes and the three basins with their sinks",
       0x18,
       false,
       false,
       {{"vectors Slope 255,232,9 -", 1},
        {basins + "204,137,210 5", 1},
        {basins + "252,109,163 5", 1},
        {basins + "102,194,7 5", 1},
        {"cloud - - -", 1}},
       {"before water drops", "done 0"}},
      {"0x80: no basin display to clean", 0x80, false, false, {}, {"before water drops", "done 0", "empty result"}},
      {"0x90: the basins stay",
       0x90,
       false,
       false,
       {{basins + "204,137,210 5", 1}, {basins + "252,109,163 5", 1}, {basins + "102,194,7 5", 1}, {"cloud - - -", 1}},
       {"before water drops", "done 5"}},
  };
  // The cases share one feature, so each sets both the extended flag and the start points again,
  // otherwise a drop or a graph of the case before would leak into the next.
  for (const Case& c : cases) {
    ASSERT_EQ(watershed_->SetExtendedMode(c.extended), S_OK);
    // The list is flat, three coordinates to a point: six values are two start points and so two
    // drop scans. An empty list takes the points of an earlier case away.
    ASSERT_EQ(watershed_->SetStartPointsWaterDrop(c.drops ? VOQRawColldouble{20.3, 4.6, 0, -5.2, 3.1, 0}
                                                          : VOQRawColldouble{}),
              S_OK);
    ASSERT_EQ(Build(c.mode), S_OK) << c.why << ": " << Message();
    ASSERT_NE(Built(), nullptr) << c.why;
    EXPECT_EQ(Message(), "") << c.why;
    // Both maps are copies, so replacing the -1 entries leaves the table as it is.
    std::map<std::string, int> cells = Summary(), expected = c.cells;
    for (auto& [line, count] : expected)
      if (count == -1) {
        // Indexing adds a missing line with the count 0, so a mode that made no such scan fails
        // here, and the copied count keeps the comparison below from failing a second time for the
        // same reason.
        EXPECT_GT(cells[line], 0) << c.why << ": " << line;
        count = cells[line];
      }
    EXPECT_EQ(cells, expected) << c.why;
    EXPECT_EQ(Told(), c.told) << c.why;
    EXPECT_EQ(VOQAssertionRecord::Reports().size(), 0u) << c.why;
    // Starts the next case from an empty record, so a report raised in this one is not blamed on
    // the others.
    VOQAssertionRecord::Clear();
  }
}

// The follower listens to the feature's events, so the test sees both the display properties the
// build stores and how often it announces them.
TEST_F(VOQTrnWatershedFtrBuildTest, SlopeVectorsAreShownAsDotsInTheSlopeColourAfterTheBuild) {
  VOQISpecObject_var follower = VOQRecordingVisu::MakeFeature("follower");
  ASSERT_EQ(VOQIModelEvents_var(follower)->ConnectTo(feature_), S_OK);
  // Set before the build and different from the default 255, 232, 9, so the colours read below can
  // only come from this call.
  ASSERT_EQ(watershed_->SetColors(WatershedType_Slope, {1, 2, 3}), S_OK);
  ASSERT_EQ(Build(0x08), S_OK);
  const VOQICldDisplayModesEdit_var edit = Built();
  ASSERT_TRUE(edit);
  VOQCldDisplayModes modes;
  edit->GetDisplayModes(modes);
  // Both bits must be on: a mask with just one of them would give 0x10 or 0x20 and fail, where a
  // test for nonzero would pass.
  EXPECT_EQ(modes.GetModes() & 0x30u, 0x30u) << "the vectors and their arrows";
  EXPECT_TRUE(modes.IsSet(VOQCldDisplayModes::Points)) << "the other modes stay";
  VOQVisPropertiesValues values;
  // The properties are read for the point geometry of the feature, not for a cell. The vector cell
  // has its own colour, checked further down.
  ASSERT_EQ(VOQIVisProperties_var(feature_)->GetPropertiesAtt(values, VOQVPSymbol, VOQVPPoint), S_OK);
  // Starts as a cross so that the dot must have been read from the feature.
  VOQSymbolType symbol = VOQSymbolCross;
  values.GetSymbolType(symbol);
  EXPECT_EQ(symbol, VOQSymbolDot);
  ASSERT_EQ(VOQIVisProperties_var(feature_)->GetPropertiesAtt(values, VOQVPColor, VOQVPPoint), S_OK);
  unsigned int r = 0, g = 0, b = 0;
  values.GetColor(r, g, b);
  EXPECT_EQ((std::vector<unsigned>{r, g, b}), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(VOQRecordingVisu::Of(follower)->Count("VOQModifyVisProperties"), 1) << "the symbol was dispatched";
  EXPECT_EQ(ColourOf(Cells(VOQCldVectors::TypeCode)[0]), (std::vector<int>{1, 2, 3}));

  // Without vectors the display is left alone.
  ASSERT_EQ(watershed_->SetColors(WatershedType_Slope, {7, 8, 9}), S_OK);
  // Mode 0x10 makes basins and no vectors. The new slope colour 7, 8, 9 is stored on the feature,
  // but its points keep 1, 2, 3 and the follower's count stays at 1.
  ASSERT_EQ(Build(0x10), S_OK);
  VOQIVisProperties_var(feature_)->GetPropertiesAtt(values, VOQVPColor, VOQVPPoint);
  values.GetColor(r, g, b);
  EXPECT_EQ((std::vector<unsigned>{r, g, b}), (std::vector<unsigned>{1, 2, 3}));
  EXPECT_EQ(VOQRecordingVisu::Of(follower)->Count("VOQModifyVisProperties"), 1);
  // The follower is local to this test while the feature belongs to the fixture, so the connection
  // is taken down before the follower goes.
  VOQIModelEvents_var(follower)->DeconnectAll();
}

// The cases follow the build's own order. Failures up to the creation of the body leave no body,
// while the later ones leave a body behind together with the message.
TEST_F(VOQTrnWatershedFtrBuildTest, AFailureEndsTheBuildWithItsMessage) {
  struct Case {
    const char* why;
    const char* fault;  // armed for its first call once the build starts
    unsigned short mode;
    bool segmented;  // the feature holds a segmentation before the build
    bool drops;
    const char* key;  // the message's key; null: the base build's common message
    bool body;
    std::vector<std::string> told;
  } cases[] = {
      {"no protected factory",
       "VOQGeoFactoryProtected::GetFactoryProtectedInterface",
       0x08,
       false,
       false,
       "CreationError",
       false,
       {}},
      {"the callback of another class", "VOQSysDynamicCast", 0x08, false, false, nullptr, false, {}},
      {"the segmentation fails",
       "VOQPolyWatershedSegmentationOperator::Run",
       0x08,
       false,
       false,
       nullptr,
       false,
       {"failed 5"}},
      {"no terrain mesh", "VOQCldPolygon::GetMesh", 0x08, true, false, "TerrainError", false, {}},
      {"no set of points",
       "VOQGeoFactoryProtected::CreateCldSetOfPointsD",
       0x08,
       true,
       false,
       "CreationError",
       false,
       {}},
      {"no body", "VOQGeoFactoryProtected::CreateCldBody", 0x08, true, false, "CreationError", false, {}},
      {"the slope operator fails",
       "VOQPolySteepestSlopeOperator::Run",
       0x0C,
       true,
       false,
       "SlopeCreationError",
       true,
       {"failed 2"}},
      {"no ridge-valley operator",
       "VOQPolyRidgeValleyOperator::CreateInstance",
       0x0C,
       true,
       false,
       "RidgeValleyCreationError",
       true,
       {}},
      {"the merge fails",
       "VOQPolyBasinMergerOperator::Run",
       0x18,
       true,
       false,
       "WatershedSegmentationCreationError",
       true,
       {}},
      {"the drops fail",
       "VOQPolyWatershedSegmentationOperator::CreateInstance",
       0x08,
       true,
       true,
       "WatershedSegmentationCreationError",
       true,
       {"before water drops"}},
  };
  for (const Case& c : cases) {
    // A segmentation made beforehand uses up its own calls before the fault is armed, so the fault
    // hits a later use of the same function. For "the drops fail" this moves the failure from the
    // segmentation to the water drops, as the "before water drops" line shows.
    if (c.segmented) {
      VOQTrnWatershedFtrCallBack* callback = nullptr;
      watershed_->GetCallBack(callback);
      ASSERT_EQ(watershed_->ComputeSegmentation(callback), S_OK) << c.why;
    } else {
      // Removes the sets left by an earlier case, so that this build has to run the segmentation
      // itself and can fail in it.
      watershed_->ClearSetsOfBasins();
    }
    ASSERT_EQ(watershed_->SetStartPointsWaterDrop(c.drops ? VOQRawColldouble{20.3, 4.6, 0} : VOQRawColldouble{}), S_OK);
    watershed_->SetDisplayMode(c.mode);
    VOQFaultPoints::Arm(c.fault);
    Build(c.mode);
    // A fault that the build did not use up would otherwise wait for the checks below or for the
    // next case.
    VOQFaultPoints::DisarmAll();
    EXPECT_EQ(Message(), c.key ? Text(c.key) : Unexplained()) << c.why;
    EXPECT_EQ(Built() != nullptr, c.body) << c.why;
    EXPECT_EQ(Told(), c.told) << c.why << ": no later step";
  }
  // The slope failure left the body without the valleys that would have followed.
  watershed_->ClearSetsOfBasins();
  // Mode 0x0C asks for slopes (0x08) and valleys (0x04), and the slopes come first. Their failure
  // must stop the build before a valley set or scan is added.
  VOQFaultPoints::Arm("VOQPolySteepestSlopeOperator::Run");
  Build(0x0C);
  VOQFaultPoints::DisarmAll();
  // Counts with the same arguments as Summary, so an empty set of valleys would be noticed too.
  EXPECT_EQ(Built()->GetNbCells(VOQCldCell::TypeCode, 0), 0);
}

// Two ways to lose the input: the feature no longer answers to its own interface, then a terrain
// whose body has no polygon to take a mesh from.
TEST_F(VOQTrnWatershedFtrBuildTest, TheFeatureOrItsTerrainOutOfReachGiveNoBody) {
  feature_->HideInterface(VOQITrnWatershed::ClassId());
  // The build is started through its own interface, which stays available while the watershed
  // interface is hidden.
  const VOQIBuild_var build = feature_;
  ASSERT_TRUE(build);
  build->Build();
  EXPECT_EQ(Message(), Text("CreationError"));
  EXPECT_EQ(Built(), nullptr);

  // A second feature is needed because the first one still has its watershed interface hidden.
  VOQISpecObject_var other = Make("TrnWatershed", "Dunmere.feat");
  VOQITrnWatershed_var otherWatershed = other;
  // The terrain's body holds a single cloud of one point, so it exists and is not empty but offers
  // no surface.
  VOQCldBody* cloudOnly = factory_->CreateCldBody();
  VOQCldCloud* cloud = factory_->CreateCldCloud(cloudOnly);
  cloud->AddPoint(0, 0, 0);
  cloud->Complete();
  cloudOnly->AddCell(cloud);
  VOQISpecObject_var terrain = Make("TrnSurface", "VeltrixPhase2.feat");
  terrain->SetResult(cloudOnly);
  // Setting the terrain succeeds whatever its body holds; the unusable body is noticed only by the
  // build.
  ASSERT_EQ(otherWatershed->SetTerrain(terrain), S_OK);
  VOQIBuild_var(other)->Build();
  EXPECT_EQ(other->GetBuildMessage().str(), Text("TerrainError"));
  EXPECT_EQ(VOQCldGenServices::GetCldBody(other), nullptr);
}

TEST_F(VOQTrnWatershedFtrBuildTest, AnInterruptionRemovesTheScansAndVectorsAndSaysSo) {
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);
  ASSERT_EQ(watershed_->ComputeSegmentation(callback), S_OK);
  ASSERT_EQ(watershed_->SetStartPointsWaterDrop({20.3, 4.6, 0}), S_OK);
  // Steps of 0x4C: the slope operator (0-20 %), the slope arrows, the ridge-valley operator
  // (40-60 %), the valley scans, the catchment areas (80-100 %): the user interrupts at the
  // catchments' first report.
  SetInputs({PointInput(20.3, 4.6, 0), PointInput(-5.2, 3.1, 0)});
  // Lies just under the 80 % at which the catchments begin, so their first report reaches it while
  // the ridge-valley operator, which ends at 60 %, does not.
  InterruptAt(79.9);
  // An interruption is no failure: the build still answers S_OK, and only the observers' text
  // tells the two apart.
  ASSERT_EQ(Build(0x4C), S_OK);
  // The slope step had finished by then, so zero vectors means they were taken out again and not
  // that they were never made.
  EXPECT_EQ(Cells(VOQCldVectors::TypeCode).size(), 0u);
  EXPECT_EQ(Cells(VOQCldScan::TypeCode, 0).size(), 0u) << "no valley and no drop";
  // Two inputs were given and one catchment is left, so the second was not started after the
  // interruption.
  EXPECT_EQ(Catchments().size(), 1u) << "the catchments made before the interruption stay";
  // "before water drops" is missing, which shows that the build ended ahead of the drop step
  // although a start point was set.
  EXPECT_EQ(Told(), (std::vector<std::string>{"done 0 interrupted"}));
}

}  // namespace
