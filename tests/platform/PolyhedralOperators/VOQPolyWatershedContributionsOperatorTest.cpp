// Catchments of a triangle and of a polyline on a V valley, whose upstream areas are known.
#include "VOQPolyWatershedContributionsOperator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQError.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

// z = 2 |x| + 0.5 y over [-10, 10] x [0, 20]: each row drains across its flank to the
// channel x = 0, which runs down to (0, 0). So the water of every vertex at or above a row
// passes the channel vertex of that row.
Grid Valley() {
  return MakeGrid(21, 21, 1.0, [](double x, double y) { return 2.0 * std::abs(x) + 0.5 * y; }, -10.0, 0.0);
}

double PlanArea(const VOQIPolyMesh& mesh) {
  double sum = 0.0;
  for (int t = 1; t <= mesh.GetNbTriangles(); ++t) {
    VOQMathPoint p[3];
    mesh.GetTrianglePositions(t, p);
    sum += 0.5 * std::abs((p[1].GetX() - p[0].GetX()) * (p[2].GetY() - p[0].GetY()) -
                          (p[1].GetY() - p[0].GetY()) * (p[2].GetX() - p[0].GetX()));
  }
  return sum;
}

// Every vertex of a catchment carries its terrain number and sits where that vertex does.
void ExpectTerrainVertices(const VOQIPolyMesh* catchment, const VOQCldPolyMesh& terrain) {
  const auto* cells = dynamic_cast<const VOQCldPolyMesh*>(catchment);
  ASSERT_NE(cells, nullptr);
  for (int v = 1; v <= cells->GetNbVertices(); ++v) {
    VOQMathPoint p;
    ASSERT_EQ(terrain.GetVertexPosition(cells->Vertices().At(v).id, p), S_OK);
    EXPECT_EQ(p, cells->Vertices().At(v).position);
  }
}

}  // namespace

TEST(VOQPolyWatershedContributionsOperatorTest, ACatchmentOfAChannelPointIsTheAreaUpstreamWithinOneRow) {
  const Grid g = Valley();
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> seg(
      VOQPolyWatershedSegmentationOperator::CreateInstance(g.mesh.get(), Tolerance()));
  VOQPolyWatershedSegmentationData_t data;
  ASSERT_EQ(seg->Run(data), S_OK);
  std::unique_ptr<VOQPolyWatershedContributionsOperator> op(
      VOQPolyWatershedContributionsOperator::CreateInstance2(g.mesh.get(), seg.get(), data));
  VOQIPolyMesh* catchment = nullptr;
  std::map<int, int> counts;
  EXPECT_EQ(op->GetContribution(1, catchment, counts), E_FAIL) << "before Run";
  ASSERT_EQ(op->Run(), S_OK);
  // The lower triangle of cell (9, 8), beside the channel: its lowest vertex is (0, 8).
  const int t = 2 * (9 + 8 * 20) + 1;
  ASSERT_EQ(op->GetContribution(t, catchment, counts), S_OK);
  ASSERT_NE(catchment, nullptr);
  EXPECT_NEAR(PlanArea(*catchment), 20.0 * (20.0 - 8.0), 20.0) << "the strip above y = 8";
  EXPECT_EQ(counts, (std::map<int, int>{{1, catchment->GetNbTriangles()}}));
  ExpectTerrainVertices(catchment, *g.mesh);
  catchment->Release();
  EXPECT_EQ(op->GetContribution(0, catchment, counts), E_INVALIDARG);
}

TEST(VOQPolyWatershedContributionsOperatorTest, APolylineAcrossTheValleyCatchesWhatFlowsDownToIt) {
  const Grid g = Valley();
  std::unique_ptr<VOQPolyWatershedContributionsOperator> op(
      VOQPolyWatershedContributionsOperator::CreateInstanceForPolyline(g.mesh.get(), Tolerance()));
  VOQMathSetOfPoints line;
  line.AddPoint({-9.5, 12.5, 0});
  line.AddPoint({0.2, 12.5, 0});
  line.AddPoint({9.5, 12.5, 0});
  VOQIPolyMesh* catchment = nullptr;
  std::vector<VOQPolyDropPath> drops;
  std::map<int, int> counts;
  ASSERT_EQ(op->GetContribution(line, catchment, drops, &counts), S_OK);
  ASSERT_NE(catchment, nullptr);
  EXPECT_NEAR(PlanArea(*catchment), 20.0 * (20.0 - 12.5), 20.0);
  ExpectTerrainVertices(catchment, *g.mesh);
  catchment->Release();
  ASSERT_EQ(drops.size(), 3u);
  for (const VOQPolyDropPath& d : drops) EXPECT_EQ(d.back().b, VOQMathPoint(0, 0, 0)) << "each drop reaches the sink";
  VOQMathSetOfPoints draped;
  ASSERT_EQ(op->GetPointSet(draped), S_OK);
  ASSERT_EQ(draped.GetNbPoints(), 3);
  VOQMathPoint p;
  draped.GetPoint(3, p);
  EXPECT_NEAR(p.GetZ(), 2.0 * 9.5 + 0.5 * 12.5, 1e-12);
  // A polyline beside the terrain catches nothing.
  VOQMathSetOfPoints away;
  away.AddPoint({50, 50, 0});
  away.AddPoint({60, 50, 0});
  EXPECT_EQ(op->GetContribution(away, catchment, drops, nullptr), S_FALSE);
  EXPECT_EQ(catchment, nullptr);
  EXPECT_TRUE(drops.empty());
  EXPECT_EQ(op->GetContribution(VOQMathSetOfPoints(), catchment, drops, nullptr), E_INVALIDARG);
}

TEST(VOQPolyWatershedContributionsOperatorTest, RunRaisesTheHostErrorForAMeshTheModelRefuses) {
  MeshPtr fin = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0.5, 0.5, 1}}, {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}});
  std::unique_ptr<VOQPolyWatershedContributionsOperator> op(
      VOQPolyWatershedContributionsOperator::CreateInstance2(fin.get(), nullptr, VOQPolyWatershedSegmentationData_t()));
  EXPECT_THROW(op->Run(), VOQError);
}
