// The ridge-and-valley phase of the watershed build: the line kinds by class counts, the
// graph options from the extension limits, the scans of the plain and graph modes with their
// numbers per kind, a kind without line, and an interruption.
#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "VOQCldPolygonServices.h"
#include "VOQCldTolerance.h"
#include "VOQFaultPoints.h"
#include "VOQPolyRidgeValleyGraphOperator.h"
#include "VOQPolyRidgeValleyOperator.h"
#include "VOQTrnWatershedFtrBuild.h"
#include "VOQWatershedBuildFixture.h"

namespace {

// Compares the scans the build puts in the body with what the operators give when a test runs them
// itself on the same terrain. The helpers find a set by type, read a scan's points and run the
// ridge-valley operator.
class VOQTrnWatershedRidgeValleyTest : public VOQWatershedBuildFixture {
 protected:
  // The set of scans of watershed type `type` in the built body, or null.
  VOQCldSetOfScans* Set(WatershedType type) {
    for (VOQCldCell* cell : Cells(VOQCldSetOfScans::TypeCode))
      if (TypeOf(cell) == type) return static_cast<VOQCldSetOfScans*>(cell);
    return nullptr;
  }
  static std::vector<VOQMathPoint> Points(const VOQCldScan* scan) {
    std::vector<VOQMathPoint> points(static_cast<std::size_t>(scan->GetNbPoints()));
    // Scan points are numbered from 1 and the vector from 0, hence the i - 1.
    for (int i = 1; i <= scan->GetNbPoints(); ++i) scan->GetPoint(i, points[static_cast<std::size_t>(i - 1)]);
    return points;
  }
  // The ridge-valley operator run on the terrain the build analyses.
  std::unique_ptr<VOQPolyRidgeValleyOperator> Operator() {
    VOQIPolyMesh* mesh = nullptr;
    VOQCldPolygonServices::GetFirstPolygon(VOQCldGenServices::GetCldBody(terrain_))->GetMesh(mesh);
    std::unique_ptr<VOQPolyRidgeValleyOperator> op(VOQPolyRidgeValleyOperator::CreateInstance(mesh, tolerance_));
    // GetMesh handed out a reference, which is given back once the operator has been created.
    mesh->Release();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ(op->Run(), S_OK);
    return op;
  }
  const VOQTolerance& tolerance_ = VOQCldTolerance::GetTolerance(nullptr);
};

// Kind 0 is a ridge, 1 a valley and 6 neither. In these cases classes 0 and 4 count for the ridge
// and 1, 2 and 3 for the valley; the larger sum wins, and 3 against 3 goes to the ridge.
TEST(VOQTrnWatershedRVLineTest, TheClassCountsOfALineGiveItsKind) {
  struct Case {
    const char* why;
    std::map<int, std::int64_t> counts;
    HRESULT status;
    int kind;
  } cases[] = {
      {"a tie is a ridge", {{1, 3}, {0, 3}}, S_OK, 0},
      {"a valley extension alone", {{2, 1}}, S_OK, 1},
      {"ridge extension against valley class 3", {{4, 5}, {3, 2}}, S_OK, 0},
      {"nothing counted", {{0, 0}, {1, 0}}, S_OK, 6},
      {"classes beyond 5 count for neither", {{6, 9}, {1, 1}}, S_OK, 1},
      {"the low 32 bits of a count", {{1, (std::int64_t{1} << 32) + 2}, {0, 1}}, S_OK, 1},
      {"a low half that is negative", {{0, 0xFFFFFFFFll}}, S_OK, 6},
      {"an empty map", {}, E_UNEXPECTED, 6},
  };
  for (const Case& c : cases) {
    // Reports add up across calls, so they are emptied before each case.
    VOQAssertionRecord::Clear();
    // Not a valid kind, so the function has to write its answer even when it fails on the empty
    // map.
    int kind = -1;
    EXPECT_EQ(VOQTrnWatershedFtrBuild::ClassifyRVLine(c.counts, kind), c.status) << c.why;
    EXPECT_EQ(kind, c.kind) << c.why;
    EXPECT_EQ(VOQAssertionRecord::Reports().size(), c.status == S_OK ? 0u : 1u) << c.why;
  }
  VOQAssertionRecord::Clear();
}

TEST(VOQTrnWatershedRVLineTest, TheExtensionLimitsGiveTheGraphOptions) {
  // Bit 0x02 asks for ridges and 0x04 for valleys, which become line kinds 0 and 1. A limit of 0
  // means no limit: its flag stays off and the length becomes DBL_MAX.
  const auto none = VOQTrnWatershedFtrBuild::GraphOptions(0x02, 0.0, 0.0);
  EXPECT_EQ(none.lineKinds, (std::set<int>{0}));
  EXPECT_FALSE(none.flagA);
  EXPECT_EQ(none.valueA, 0.0);
  EXPECT_FALSE(none.maximumLengthFlag);
  EXPECT_EQ(none.maximumLength, DBL_MAX);
  EXPECT_EQ(none.valueB, DBL_MAX);
  EXPECT_FALSE(none.minimumSlopeFlag);
  EXPECT_EQ(none.minimumSlope, 0.0);
  EXPECT_TRUE(none.extension) << "an unlimited length still extends";

  // 0x06 is 0x02 + 0x04, hence both kinds. The slope of 5.0 percent is divided by 100 and compared
  // with a tolerance for rounding.
  const auto limited = VOQTrnWatershedFtrBuild::GraphOptions(0x06, 12.5, 5.0);
  EXPECT_EQ(limited.lineKinds, (std::set<int>{0, 1}));
  EXPECT_TRUE(limited.maximumLengthFlag);
  EXPECT_EQ(limited.maximumLength, 12.5);
  EXPECT_TRUE(limited.minimumSlopeFlag);
  EXPECT_DOUBLE_EQ(limited.minimumSlope, 0.05) << "percent as a ratio";
  EXPECT_TRUE(limited.extension);
  // Negative limits are treated like 0, as no limit.
  EXPECT_EQ(VOQTrnWatershedFtrBuild::GraphOptions(0x04, -3.0, -1.0).lineKinds, (std::set<int>{1}));
  EXPECT_FALSE(VOQTrnWatershedFtrBuild::GraphOptions(0x04, -3.0, -1.0).maximumLengthFlag);
}

TEST_F(VOQTrnWatershedRidgeValleyTest, PlainModeMakesAScanPerGroupNumberedInItsKind) {
  ASSERT_EQ(Build(0x06), S_OK) << Message();
  // A second, independent run on the same terrain gives the groups to expect, in the order in
  // which the build numbers its scans.
  const std::unique_ptr<VOQPolyRidgeValleyOperator> op = Operator();
  for (const auto& [type, name] :
       {std::pair{WatershedType_Ridge, "Ridge"}, std::pair{WatershedType_Valley, "Valley"}}) {
    VOQCldSetOfScans* set = Set(type);
    ASSERT_NE(set, nullptr) << name;
    VOQPolyRidgeValleyOperator::Groups groups;
    type == WatershedType_Ridge ? op->GetRidges(groups, nullptr) : op->GetValleys(groups, nullptr);
    ASSERT_EQ(set->GetNbScans(), static_cast<int>(groups.size())) << name;
    for (int i = 1; i <= set->GetNbScans(); ++i) {
      VOQCldScan* scan = set->GetScan(i);
      EXPECT_EQ(NameOf(scan), std::string(name) + "." + std::to_string(i));
      EXPECT_EQ(TypeOf(scan), type);
      VOQMathPoint a, b;
      // A group is a list of edges, each a pair of vertex numbers. Scan i belongs to groups[i -
      // 1], as scans count from 1.
      VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetPoint(groups[i - 1].front().first, a);
      VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetPoint(groups[i - 1].front().second, b);
      // In plain mode a scan has just two points, the ends of the first edge, however many edges
      // its group has.
      EXPECT_EQ(Points(scan), (std::vector<VOQMathPoint>{a, b})) << name << " " << i << ": its group's first edge";
    }
  }
}

TEST_F(VOQTrnWatershedRidgeValleyTest, AGroupWhoseCellCallFailsIsSkippedWithoutANumber) {
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);
  ASSERT_EQ(watershed_->ComputeSegmentation(callback), S_OK);
  VOQPolyRidgeValleyOperator::Groups groups;
  Operator()->GetRidges(groups, nullptr);
  // At least two groups are needed, so that a scan remains after one is skipped.
  ASSERT_GT(groups.size(), 1u);
  // The first attribute the build attaches holds the first ridge scan's name and colour.
  VOQFaultPoints::Arm("VOQGeometry::PutAttribute");
  VOQAssertionRecord::Clear();
  ASSERT_EQ(Build(0x02), S_OK) << Message();
  VOQFaultPoints::DisarmAll();
  VOQCldSetOfScans* set = Set(WatershedType_Ridge);
  ASSERT_NE(set, nullptr);
  // One group fails and is left out, yet the build succeeds with the others.
  ASSERT_EQ(set->GetNbScans(), static_cast<int>(groups.size()) - 1);
  for (int i = 1; i <= set->GetNbScans(); ++i) {
    EXPECT_EQ(NameOf(set->GetScan(i)), "Ridge." + std::to_string(i));
    VOQMathPoint a;
    // The index is i and not i - 1 because group 1 is the one skipped: scan 1 shows group 2 and is
    // still named Ridge.1, so a failure leaves no gap in the numbers.
    VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetPoint(groups[static_cast<std::size_t>(i)].front().first, a);
    EXPECT_EQ(Points(set->GetScan(i)).front(), a) << "scan " << i << " is that of group " << i + 1;
  }
  EXPECT_EQ(Cells(VOQCldScan::TypeCode, 0).size(), groups.size() - 1) << "no other scan is shown";
  EXPECT_EQ(Reports("VOQTrnWatershedFtrBuild"), 2) << "the cell call's and the walk's";
  VOQAssertionRecord::Clear();
}

TEST_F(VOQTrnWatershedRidgeValleyTest, GraphModeMakesAPolylinePerLineOfTheGraph) {
  // Extended mode selects the graph. The limits 12.5 and 5.0 must equal those given to
  // GraphOptions below, or the two graphs could differ.
  ASSERT_EQ(watershed_->SetExtendedMode(1), S_OK);
  ASSERT_EQ(watershed_->SetMaximumExtensionLength(12.5), S_OK);
  ASSERT_EQ(watershed_->SetMinimumExtensionSlope(5.0), S_OK);
  ASSERT_EQ(Build(0x06), S_OK) << Message();
  EXPECT_EQ(VOQAssertionRecord::Reports().size(), 0u) << "every edge of a line reaches the one scan";

  const std::unique_ptr<VOQPolyRidgeValleyOperator> op = Operator();
  VOQIPolyMesh* mesh = nullptr;
  VOQCldPolygonServices::GetFirstPolygon(terrainBody_)->GetMesh(mesh);
  const std::unique_ptr<VOQPolyRidgeValleyGraphOperator> graphOp =
      VOQPolyRidgeValleyGraphOperator::CreateInstanceNew(op.get(), mesh, tolerance_);
  mesh->Release();
  ASSERT_EQ(graphOp->Run(VOQTrnWatershedFtrBuild::GraphOptions(0x06, 12.5, 5.0)), S_OK);
  VOQPolyRidgeValleyGraph graph;
  graphOp->GetGraph(graph);
  // Lines are sorted by kind in the graph's order, which is the order the scans of each set must
  // follow.
  std::map<int, std::vector<std::vector<VOQMathPoint>>> lines;  // by kind
  for (const auto& line : graph.GetLines()) {
    int kind = 6;
    // The class counts of the first edge alone decide the kind of the whole line.
    VOQTrnWatershedFtrBuild::ClassifyRVLine(line->edges.front()->classCounts, kind);
    // The start of the first edge and then the end of each edge: a line of three edges gives four
    // points. The edges refer to their vertices weakly, so the graph has to live through this
    // loop.
    std::vector<VOQMathPoint> points{line->edges.front()->start.lock()->position};
    for (const auto& edge : line->edges) points.push_back(edge->end.lock()->position);
    lines[kind].push_back(points);
  }
  bool extended = false;
  for (const auto& [type, kind] : {std::pair{WatershedType_Ridge, 0}, std::pair{WatershedType_Valley, 1}}) {
    VOQCldSetOfScans* set = Set(type);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetNbScans(), static_cast<int>(lines[kind].size()));
    for (int i = 1; i <= set->GetNbScans(); ++i) {
      EXPECT_EQ(Points(set->GetScan(i)), lines[kind][static_cast<std::size_t>(i - 1)]) << "line " << i;
      EXPECT_EQ(NameOf(set->GetScan(i)), std::string(kind ? "Valley." : "Ridge.") + std::to_string(i));
      // More than two points means more than one edge. Without such a line this test could not
      // tell graph mode from plain mode.
      extended = extended || set->GetScan(i)->GetNbPoints() > 2;
    }
  }
  EXPECT_TRUE(extended) << "the pits have lines of several edges";
}

TEST_F(VOQTrnWatershedRidgeValleyTest, AKindWithoutLineLeavesNoSet) {
  // A V-shaped valley sloping along y: its faces descend onto the line x = 0, none away
  // from an edge.
  std::vector<VOQMathPoint> vertices;
  std::vector<std::array<int, 3>> triangles;
  // A grid of 5 by 5 vertices with x from -2 to 2 and y from 0 to 4. Height is |x| + 0.1y: the
  // vertex i = 0, j = 4 lies at x = -2, y = 4 with height 2.4.
  for (int j = 0; j < 5; ++j)
    for (int i = 0; i < 5; ++i) vertices.push_back({i - 2.0, j * 1.0, std::abs(i - 2.0) + 0.1 * j});
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      // Corners of a grid cell, numbered from 1 along x and then y. For i = 1, j = 2 they are a =
      // 12, b = 13, c = 18 and d = 17.
      const int a = 1 + i + 5 * j, b = a + 1, c = a + 6, d = a + 5;
      // Diagonals along the valley's sides, never across its line.
      if (i < 2) {
        triangles.push_back({a, b, d});
        triangles.push_back({b, c, d});
      } else {
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
      }
    }
  UseTerrain(vertices, triangles);
  VOQPolyRidgeValleyOperator::Groups ridges, valleys;
  const std::unique_ptr<VOQPolyRidgeValleyOperator> op = Operator();
  op->GetRidges(ridges, nullptr);
  op->GetValleys(valleys, nullptr);
  // Checks the terrain itself first: if the operator found a ridge here, the missing set below
  // would prove nothing.
  ASSERT_TRUE(ridges.empty());
  ASSERT_FALSE(valleys.empty());

  ASSERT_EQ(Build(0x06), S_OK) << Message();
  EXPECT_EQ(Set(WatershedType_Ridge), nullptr) << "the set without scan is removed";
  ASSERT_NE(Set(WatershedType_Valley), nullptr);
  EXPECT_EQ(Set(WatershedType_Valley)->GetNbScans(), static_cast<int>(valleys.size()));
  EXPECT_EQ(Cells(VOQCldSetOfScans::TypeCode).size(), 1u);

  // Ridges alone on a terrain without any: the build succeeds with an empty body, and observers
  // are told so after the phase is done.
  ASSERT_EQ(Build(0x02), S_OK);
  EXPECT_EQ(Cells(VOQCldCell::TypeCode).size(), 0u);
  EXPECT_EQ(Told(), (std::vector<std::string>{"before water drops", "done 1", "empty result"}));
}

TEST_F(VOQTrnWatershedRidgeValleyTest, AnInterruptionLeavesNoSet) {
  VOQTrnWatershedFtrCallBack* callback = nullptr;
  watershed_->GetCallBack(callback);
  // Done before the interruption is set up, so this call cannot be the one interrupted.
  ASSERT_EQ(watershed_->ComputeSegmentation(callback), S_OK);
  // Plain mode first, then graph mode: both must clean up in the same way.
  for (unsigned char extended : {0, 1}) {
    ASSERT_EQ(watershed_->SetExtendedMode(extended), S_OK);
    // Set up anew for each build, to strike at progress 0. An interruption is no error, so the
    // build answers S_OK with an empty result.
    InterruptAt(0.0);
    ASSERT_EQ(Build(0x06), S_OK);
    EXPECT_EQ(Cells(VOQCldCell::TypeCode, 0).size(), 0u) << "extended " << int(extended);
    EXPECT_EQ(Told(), (std::vector<std::string>{"done 0 interrupted", "empty result"}));
  }
}

TEST_F(VOQTrnWatershedRidgeValleyTest, AFailedRunTellsRidgeFailedAndTheBuildGoesOn) {
  VOQFaultPoints::Arm("VOQPolyRidgeValleyOperator::Run");
  // 0x16 is 0x10 + 0x04 + 0x02: basins, valleys and ridges. The failed run costs both line kinds,
  // while the basins are still built.
  ASSERT_EQ(Build(0x16), S_OK) << Message();
  EXPECT_EQ(Cells(VOQCldSetOfScans::TypeCode).size(), 0u) << "the empty sets are never shown";
  EXPECT_FALSE(Cells(VOQCldPolygon::TypeCode).empty()) << "the basins that follow";
  // The failure is told once, under ridge, although valleys were asked for as well.
  EXPECT_EQ(Told(), (std::vector<std::string>{"failed 1", "before water drops", "done 0"}));
}

}  // namespace
