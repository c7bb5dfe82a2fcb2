// The longest flow path of a basin: from the vertex whose water travels farthest to the sink.
#include "VOQPolyLongestPathInBasinOper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQWatershedPitsFixture.h"

using namespace VOQWatershedFixtures;

namespace {

// Sums 3D segment lengths, height included, so the result compares directly with the 3D distances
// added up over the flow model's successors. An empty path gives 0.
double Length(const VOQPolyDropPath& path) {
  double sum = 0.0;
  for (const VOQPolyDropSegment& s : path) sum += s.a.DistanceTo(s.b);
  return sum;
}

}  // namespace

TEST(VOQPolyLongestPathInBasinOperTest, InAConeItRunsFromTheFarthestBoundaryVertexToTheApex) {
  // Height equals the distance from (0, 0), and 21 unit-spaced vertices from -10 put that point at
  // grid vertex (10, 10), the one sink.
  const Grid g = MakeGrid(21, 21, 1.0, [](double x, double y) { return std::hypot(x, y); }, -10.0, -10.0);
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> seg(
      VOQPolyWatershedSegmentationOperator::CreateInstance(g.mesh.get(), Tolerance()));
  VOQPolyWatershedSegmentationData_t data;
  ASSERT_EQ(seg->Run(data), S_OK);
  VOQIPolyMesh* dropMesh = nullptr;
  std::unique_ptr<VOQPolyDropPathOnTerrainOperator> drop(
      VOQPolyDropPathOnTerrainOperator::CreateInstance(g.mesh.get(), Tolerance(), data, dropMesh));
  // The order matters: InitFaceDirections fails until the flow model has been built.
  ASSERT_EQ(drop->InitFlowModel(0), S_OK);
  ASSERT_EQ(drop->InitFaceDirections(), S_OK);
  std::unique_ptr<VOQPolyLongestPathInBasinOper> op(
      VOQPolyLongestPathInBasinOper::CreateInstance(dropMesh, Tolerance(), {1}, seg.get(), drop.get(), data, nullptr));
  VOQPolyDropPath path;
  const int apex = g.Vertex(10, 10);
  EXPECT_EQ(op->GetLongestPath(apex, path, 0), E_FAIL) << "before the preparation";
  ASSERT_EQ(op->Prepare(data), S_OK);
  ASSERT_EQ(op->GetLongestPath(apex, path, 0), S_OK);
  ASSERT_FALSE(path.empty());
  // The longest way is no shorter than the way down from any vertex, counted independently
  // along the flow model's successors.
  const VOQTinFlowModel& m = *drop->GetFlowModel();
  double longest = 0.0;
  for (int v = 1; v <= m.GetNbVertices(); ++v) {
    double d = 0.0;
    // A successor of 0 marks a sink, so the walk from v ends there and d is the whole way down.
    for (int u = v; m.GetSuccessor(u); u = m.GetSuccessor(u)) {
      const auto &a = m.GetPosition(u), &b = m.GetPosition(m.GetSuccessor(u));
      d += std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
    }
    longest = std::max(longest, d);
  }
  EXPECT_NEAR(Length(path), longest, 1e-9);
  const int start = path.front().aElement->first;
  EXPECT_TRUE(m.IsBoundaryVertex(start)) << start;
  // Cells are cut from lower left to upper right. From (0, 0) the cut diagonals lead straight to
  // the apex: 14.14 across and 14.14 down, 20 in all. From the other two corners each diagonal
  // step takes two cell sides, so 20 across and 14.14 down, at least 24.5. The two mirror each
  // other, so either may win the tie.
  EXPECT_TRUE(start == g.Vertex(20, 0) || start == g.Vertex(0, 20))
      << "a corner off the cut diagonals, whose way zigzags: " << start;
  EXPECT_EQ(path.back().bElement->first, apex);
  for (const VOQPolyDropSegment& s : path) {
    EXPECT_LT(s.b.GetZ(), s.a.GetZ());
    EXPECT_NE(s.triangle, 0);
  }
  EXPECT_EQ(op->GetLongestPath(g.Vertex(3, 3), path, 0), E_FAIL) << "no sink";
  EXPECT_EQ(op->GetLongestPath(apex, path, 1), E_INVALIDARG);
}

TEST_F(VOQWatershedTwoPits, WithAnExtenderAMergedBasinsLongestPathCrossesTheSpill) {
  // A pit joins only when its depth is strictly below the threshold, so 1.5 times the shallow
  // depth is enough for it to spill.
  const double t = ShallowDepth() * 1.5;
  VOQPolyWatershedSegmentationData_t merged;
  ASSERT_EQ(merger_->Run(merged, t), S_OK);
  ASSERT_EQ(merged.basins.size(), 1u);
  // The extender takes the threshold the merger ran with, so its spills match the merged basins.
  ASSERT_EQ(extender_->SetDepthThreshold(t), S_OK);
  std::unique_ptr<VOQPolyLongestPathInBasinOper> op(VOQPolyLongestPathInBasinOper::CreateInstance(
      grid_.mesh.get(), Tolerance(), {1}, segmentation_.get(), drop_.get(), merged, extender_.get()));
  ASSERT_EQ(op->Prepare(merged), S_OK);
  VOQPolyDropPath path;
  ASSERT_EQ(op->GetLongestPath(merged.basins.at(1).sinkVertex, path, 0), S_OK);
  int spills = 0;
  // Triangle 0 marks a segment that crosses a spill instead of descending a face.
  for (const VOQPolyDropSegment& s : path) spills += s.triangle == 0;
  EXPECT_EQ(spills, 1) << "the farthest water is the shallow pit's, which spills";
  // Looked up in the unmerged data, because after merging both pits carry the same basin id.
  EXPECT_EQ(unmerged_.vertexBasins[path.front().aElement->first], 2);
  EXPECT_EQ(path.back().bElement->first, Sink(1));
  // At threshold 0 the same basins give the paths within each.
  ASSERT_EQ(extender_->SetDepthThreshold(0.0), S_OK);
  std::unique_ptr<VOQPolyLongestPathInBasinOper> plain(VOQPolyLongestPathInBasinOper::CreateInstance(
      grid_.mesh.get(), Tolerance(), {1, 2}, segmentation_.get(), drop_.get(), unmerged_, extender_.get()));
  ASSERT_EQ(plain->Prepare(unmerged_), S_OK);
  for (int b : {1, 2}) {
    ASSERT_EQ(plain->GetLongestPath(Sink(b), path, 0), S_OK) << b;
    EXPECT_EQ(path.back().bElement->first, Sink(b));
    for (const VOQPolyDropSegment& s : path) EXPECT_NE(s.triangle, 0);
  }
}
