// Fill-and-spill merging under a depth threshold: which pits join at which threshold, the
// merged records, the spill forest, and runs that start again from the unmerged basins.
#include "VOQPolyBasinMergerOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

// Three pits on the axis of a bowl (VOQWatershedFixtures::PitsInBowl). Unmerged ids follow
// the sinks' heights: 1 the centre (deepest), 2 the right pit, 3 the left pit. Both outer
// pits spill into the centre: the right one over the saddle between them (the lower of the
// centre's two saddles), the left one over the other.
class ThreePits : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto f = PitsInBowl(0.01, 8.0, {{-30.0, 12.0}, {0.0, 40.0}, {30.0, 25.0}});
    grid_ = MakeGrid(61, 31, 2.0, f, -60.0, -30.0);
    std::unique_ptr<VOQPolyWatershedSegmentationOperator> seg(
        VOQPolyWatershedSegmentationOperator::CreateInstance(grid_.mesh.get(), Tolerance()));
    ASSERT_EQ(seg->Run(unmerged_), S_OK);
    ASSERT_EQ(unmerged_.basins.size(), 3u);
    merger_.reset(VOQPolyBasinMergerOperator::CreateInstance(grid_.mesh.get(), unmerged_));
    ASSERT_NE(merger_, nullptr);
  }
  double Depth(int id) const { return unmerged_.basins.at(id).depth; }
  // The unmerged basins of each merged basin, by merged id.
  std::vector<std::set<int>> Groups(const VOQPolyWatershedSegmentationData_t& merged) const {
    std::vector<std::set<int>> groups(merged.basins.size() + 1);
    for (const auto& [b, m] : merged.merges) groups[m.mergedBasin].insert(b);
    return groups;
  }
  // Perimeter of a set of triangles counted from the mesh: edges used by one of them only.
  double PerimeterOf(const std::vector<int>& triangles) const {
    std::map<std::pair<int, int>, int> uses;
    for (int t : triangles) {
      int v[3];
      grid_.mesh->GetTriangleVertices(t, v);
      for (int k = 0; k < 3; ++k) ++uses[std::minmax(v[k], v[(k + 1) % 3])];
    }
    double sum = 0.0;
    for (const auto& [e, n] : uses)
      if (n == 1) {
        VOQMathPoint a, b;
        grid_.mesh->GetVertexPosition(e.first, a);
        grid_.mesh->GetVertexPosition(e.second, b);
        sum += a.DistanceTo(b);
      }
    return sum;
  }

  Grid grid_;
  VOQPolyWatershedSegmentationData_t unmerged_;
  std::unique_ptr<VOQPolyBasinMergerOperator> merger_;
};

}  // namespace

TEST_F(ThreePits, MergingJoinsExactlyThePitsWhoseSpillDepthIsBelowTheThreshold) {
  const double left = Depth(3), right = Depth(2), centre = Depth(1);
  ASSERT_LT(left, right);
  ASSERT_LT(right, centre);
  // The centre's outside pass is the lowest boundary vertex of the bowl.
  const double rim = unmerged_.outsidePasses.at(1).level - unmerged_.basins.at(1).sinkZ;
  struct Case {
    const char* why;
    double t;
    std::vector<std::set<int>> groups;  // by merged id, from 1
  };
  const Case cases[] = {
      {"0: nothing merges", 0.0, {{1}, {2}, {3}}},
      {"below every depth", left / 2, {{1}, {2}, {3}}},
      {"exactly the left pit's depth: it stays", left, {{1}, {2}, {3}}},
      {"between the outer pits' depths: the left pit joins the centre", (left + right) / 2, {{1, 3}, {2}}},
      {"exactly the right pit's depth: it stays", right, {{1, 3}, {2}}},
      {"above both outer depths, below the centre's", (right + centre) / 2, {{1, 2, 3}}},
      {"above the centre's depth: all spill into one, closed by the rim", rim + 10.0, {{1, 2, 3}}},
  };
  for (const Case& c : cases) {
    VOQPolyWatershedSegmentationData_t merged;
    ASSERT_EQ(merger_->Run(merged, c.t), S_OK) << c.why;
    std::vector<std::set<int>> expected{{}};
    expected.insert(expected.end(), c.groups.begin(), c.groups.end());
    EXPECT_EQ(Groups(merged), expected) << c.why;
    ASSERT_EQ(merged.basins.size(), c.groups.size()) << c.why;
    // Every merged basin: the lowest sink of its pits, all their triangles, and a perimeter
    // equal to the one counted on the mesh.
    for (const auto& [id, record] : merged.basins) {
      const int lowest = *expected[id].begin();
      EXPECT_EQ(record.sinkVertex, unmerged_.basins.at(lowest).sinkVertex) << c.why;
      std::size_t n = 0;
      for (int b : expected[id]) n += unmerged_.basins.at(b).triangles.size();
      EXPECT_EQ(record.triangles.size(), n) << c.why;
      EXPECT_TRUE(std::is_sorted(record.triangles.begin(), record.triangles.end())) << c.why;
      EXPECT_NEAR(record.perimeter, PerimeterOf(record.triangles), 1e-9) << c.why;
      EXPECT_EQ(merged.sinks.at(record.sinkVertex), id) << c.why;
    }
  }
}

TEST_F(ThreePits, ClosingPassGivesTheMergedOutletAndDepth) {
  const double between = (Depth(2) + Depth(1)) / 2;
  const double rim = unmerged_.outsidePasses.at(1).level - unmerged_.basins.at(1).sinkZ;
  struct Case {
    const char* why;
    double t;
    int outlet;
    double depth;
  };
  const Case cases[] = {
      // The right pit spills over the centre's lowest saddle; the centre, too deep to spill
      // there, closes on it: it keeps its own outlet and depth.
      {"centre closed at its lowest saddle", between, unmerged_.basins.at(1).outletVertex, Depth(1)},
      // Deep enough for the centre to spill too: the group spills on until the rim closes it.
      {"closed by the rim", rim + 10.0, unmerged_.outsidePasses.at(1).vertex, rim},
  };
  for (const Case& c : cases) {
    VOQPolyWatershedSegmentationData_t merged;
    ASSERT_EQ(merger_->Run(merged, c.t), S_OK) << c.why;
    ASSERT_EQ(merged.basins.size(), 1u) << c.why;
    EXPECT_EQ(merged.basins.at(1).outletVertex, c.outlet) << c.why;
    EXPECT_DOUBLE_EQ(merged.basins.at(1).depth, c.depth) << c.why;
  }
  // The forest: each outer pit spilled over its saddle into the centre.
  VOQPolyWatershedSegmentationData_t merged;
  ASSERT_EQ(merger_->Run(merged, between), S_OK);
  for (int pit : {2, 3}) {
    const VOQPolyWatershedMerge_t& m = merged.merges.at(pit);
    EXPECT_EQ(m.into, 1) << pit;
    EXPECT_EQ(m.mergedBasin, 1) << pit;
    EXPECT_DOUBLE_EQ(m.level, unmerged_.passes.at({1, pit}).level) << pit;
    EXPECT_EQ(unmerged_.vertexBasins[m.from], pit) << pit;
    EXPECT_EQ(unmerged_.vertexBasins[m.to], 1) << pit;
  }
  EXPECT_EQ(merged.merges.at(1).into, 0) << "the centre is the root";
  EXPECT_EQ(merger_->ComputeForest(between)[2], merged.merges.at(2));
}

TEST_F(ThreePits, ARunStartsAgainFromTheUnmergedBasins) {
  VOQPolyWatershedSegmentationData_t fresh, again;
  ASSERT_EQ(merger_->Run(fresh, (Depth(3) + Depth(2)) / 2), S_OK);
  ASSERT_EQ(merger_->Run(again, (Depth(2) + Depth(1)) / 2), S_OK);
  ASSERT_EQ(merger_->Run(again, (Depth(3) + Depth(2)) / 2), S_OK);
  EXPECT_EQ(again, fresh);
  // At 0 the basins come back as the segmentation made them.
  VOQPolyWatershedSegmentationData_t zero;
  ASSERT_EQ(merger_->Run(zero, 0.0), S_OK);
  EXPECT_EQ(zero.basins, unmerged_.basins);
  EXPECT_EQ(zero.passes, unmerged_.passes);
  EXPECT_EQ(zero.vertexBasins, unmerged_.vertexBasins);
  EXPECT_EQ(zero.triangleBasins, unmerged_.triangleBasins);
}

TEST_F(ThreePits, RefusedThresholdsAndInterruptionsLeaveTheDataAsItWas) {
  VOQPolyWatershedSegmentationData_t data = unmerged_;
  EXPECT_EQ(merger_->Run(data, -0.5), E_INVALIDARG);
  EXPECT_EQ(merger_->Run(data, std::numeric_limits<double>::quiet_NaN()), E_INVALIDARG);
  EXPECT_TRUE(merger_->ComputeForest(-1.0).empty());
  CallbackPtr cb = MakeCallback(1);
  merger_->SetCallback(cb.get());
  EXPECT_EQ(merger_->Run(data, 100.0), S_FALSE);
  EXPECT_EQ(data, unmerged_);
  EXPECT_EQ(cb->steps, std::vector<std::string>{"VOQPolyBasinMergerOperator::Run"});
  merger_->SetCallback(nullptr);
  // Data of another mesh is refused at creation.
  MeshPtr small = MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}});
  EXPECT_EQ(VOQPolyBasinMergerOperator::CreateInstance(small.get(), unmerged_), nullptr);
  EXPECT_EQ(VOQPolyBasinMergerOperator::CreateInstance(nullptr, unmerged_), nullptr);
}

TEST(VOQPolyBasinMergerOperatorTest, ALowPitSpillingIntoABasinClosedByTheOutsideGivesItsSink) {
  // Along the middle row: a pit at x = 1 (z -3, id 1) and a slope from x = 4 down to its sink
  // on the boundary at x = 5 (z 0, id 2), with the pass between them at x = 3 (z 1): the
  // pit's spill depth is 4, the outside closes the slope at once. At t = 5 the pit spills into
  // the slope; the merged basin's sink is the pit's (the lowest), its outlet the slope's exit.
  // The outer rows lie 10 higher.
  const double profile[] = {5.0, -3.0, -2.0, 1.0, 0.5, 0.0};
  const Grid g = MakeGrid(6, 3, 1.0, [&](double x, double y) { return profile[static_cast<int>(x)] + (y == 1 ? 0 : 10); });
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> seg(
      VOQPolyWatershedSegmentationOperator::CreateInstance(g.mesh.get(), Tolerance()));
  VOQPolyWatershedSegmentationData_t unmerged, merged;
  ASSERT_EQ(seg->Run(unmerged), S_OK);
  ASSERT_EQ(unmerged.basins.size(), 2u);
  EXPECT_EQ(unmerged.basins.at(1).sinkVertex, g.Vertex(1, 1));
  EXPECT_EQ(unmerged.basins.at(2).sinkVertex, g.Vertex(5, 1));
  std::unique_ptr<VOQPolyBasinMergerOperator> merger(VOQPolyBasinMergerOperator::CreateInstance(g.mesh.get(), unmerged));
  ASSERT_EQ(merger->Run(merged, 5.0), S_OK);
  ASSERT_EQ(merged.basins.size(), 1u);
  EXPECT_EQ(merged.basins.at(1).sinkVertex, g.Vertex(1, 1));
  EXPECT_EQ(merged.basins.at(1).outletVertex, g.Vertex(5, 1));
  EXPECT_DOUBLE_EQ(merged.basins.at(1).depth, 3.0);
  // The pit spilled; the slope, its root, did not.
  EXPECT_EQ(merged.merges.at(1).into, 2);
  EXPECT_EQ(merged.merges.at(2).into, 0);
}
