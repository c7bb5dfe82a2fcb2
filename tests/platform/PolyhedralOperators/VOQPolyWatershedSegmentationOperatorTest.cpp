// Basin segmentation on analytic terrains: one basin per sink, passes, outlets and depths, the
// figures of a basin, and the runs that fail or are interrupted.
#include "VOQPolyWatershedSegmentationOperator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

struct Segmented {
  HRESULT hr;
  VOQPolyWatershedSegmentationData_t data;
};

Segmented Segment(const VOQCldPolyMesh* mesh, VOQPolyOperatorCallback* callback = nullptr) {
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
      VOQPolyWatershedSegmentationOperator::CreateInstance(mesh, Tolerance()));
  Segmented s{E_UNEXPECTED, {}};
  if (!op) return s;
  op->SetCallback(callback);
  s.hr = op->Run(s.data);
  return s;
}

// The axis profile of the pits-in-a-bowl grid (row y = 0) at each column, and the columns of
// its local minima, from left to right.
struct Profile {
  std::vector<double> z;
  std::vector<int> minima;
  // The highest value strictly between two columns.
  double MaxBetween(int a, int b) const { return *std::max_element(z.begin() + a + 1, z.begin() + b); }
};

Profile AxisProfile(const Grid& g, const std::function<double(double, double)>& f) {
  Profile p;
  for (int i = 0; i < g.nx; ++i) p.z.push_back(f(g.X(i), 0.0));
  for (int i = 1; i + 1 < g.nx; ++i)
    if (p.z[i] < p.z[i - 1] && p.z[i] < p.z[i + 1]) p.minima.push_back(i);
  return p;
}

}  // namespace

TEST(VOQPolyWatershedSegmentationOperatorTest, TiltedPlaneIsOneBasinOfDepthZero) {
  const Grid g = MakeGrid(6, 5, 10.0, [](double, double y) { return 0.5 * y; });
  const Segmented s = Segment(g.mesh.get());
  ASSERT_EQ(s.hr, S_OK);
  ASSERT_EQ(s.data.basins.size(), 1u);
  const VOQPolyWatershedBasin_t& b = s.data.basins.at(1);
  EXPECT_EQ(b.sinkVertex, 1);
  EXPECT_EQ(b.triangles.size(), 40u);
  EXPECT_DOUBLE_EQ(b.depth, 0.0) << "its sink lies on the boundary";
  EXPECT_DOUBLE_EQ(b.area, 50.0 * 40.0);
  EXPECT_DOUBLE_EQ(b.relief, 20.0);
  EXPECT_TRUE(s.data.passes.empty());
  ASSERT_EQ(s.data.sinks.size(), 1u);
  EXPECT_EQ(s.data.sinks.at(1), 1);
}

TEST(VOQPolyWatershedSegmentationOperatorTest, InvertedConeIsOneBasinDeepToItsLowestBoundaryVertex) {
  const Grid g = MakeGrid(21, 21, 1.0, [](double x, double y) { return std::hypot(x, y); }, -10.0, -10.0);
  const Segmented s = Segment(g.mesh.get());
  ASSERT_EQ(s.hr, S_OK);
  ASSERT_EQ(s.data.basins.size(), 1u);
  const VOQPolyWatershedBasin_t& b = s.data.basins.at(1);
  EXPECT_EQ(b.sinkVertex, g.Vertex(10, 10));
  // The four mid-side vertices are the lowest of the boundary (z = 10); (0, -10) has the
  // lowest number.
  EXPECT_EQ(b.outletVertex, g.Vertex(10, 0));
  EXPECT_DOUBLE_EQ(b.depth, 10.0);
  EXPECT_DOUBLE_EQ(b.relief, std::hypot(10.0, 10.0));
  EXPECT_EQ(s.data.outsidePasses.at(1).vertex, g.Vertex(10, 0));
  EXPECT_EQ(std::count(s.data.vertexBasins.begin() + 1, s.data.vertexBasins.end(), 1), 441);
}

TEST(VOQPolyWatershedSegmentationOperatorTest, EachPitInABowlIsABasinDeepToItsSaddle) {
  // Three pits on the x axis; their passes lie on the axis, so the expected sinks and spill
  // depths come from the profile z(x, 0) at the grid's columns.
  const auto f = PitsInBowl(0.01, 8.0, {{-30.0, 12.0}, {0.0, 40.0}, {30.0, 25.0}});
  const Grid g = MakeGrid(61, 31, 2.0, f, -60.0, -30.0);
  const Profile p = AxisProfile(g, f);
  ASSERT_EQ(p.minima.size(), 3u);
  const Segmented s = Segment(g.mesh.get());
  ASSERT_EQ(s.hr, S_OK);
  ASSERT_EQ(s.data.basins.size(), 3u);
  const int left = p.minima[0], centre = p.minima[1], right = p.minima[2];
  const double saddleLC = p.MaxBetween(left, centre), saddleCR = p.MaxBetween(centre, right);
  struct Expected {
    const char* pit;
    int column;
    double depth;
  };
  // Ids follow the sinks' heights: the centre is deepest, then the right pit.
  const Expected expected[] = {{"centre", centre, std::min(saddleLC, saddleCR) - p.z[centre]},
                               {"right", right, saddleCR - p.z[right]},
                               {"left", left, saddleLC - p.z[left]}};
  for (int id = 1; id <= 3; ++id) {
    const Expected& e = expected[id - 1];
    const VOQPolyWatershedBasin_t& b = s.data.basins.at(id);
    EXPECT_EQ(b.sinkVertex, g.Vertex(e.column, 15)) << e.pit;
    EXPECT_DOUBLE_EQ(b.depth, e.depth) << e.pit;
    EXPECT_EQ(s.data.sinks.at(b.sinkVertex), id);
  }
  EXPECT_DOUBLE_EQ(s.data.passes.at({1, 3}).level, saddleLC);
  EXPECT_DOUBLE_EQ(s.data.passes.at({1, 2}).level, saddleCR);
  EXPECT_EQ(s.data.passes.count({2, 3}), 0u) << "the outer pits do not touch";

  // The basins partition the triangles and the plan area.
  std::size_t triangles = 0;
  double area = 0.0;
  for (const auto& [id, b] : s.data.basins) {
    triangles += b.triangles.size();
    area += b.area;
    EXPECT_TRUE(std::is_sorted(b.triangles.begin(), b.triangles.end()));
    for (int t : b.triangles) EXPECT_EQ(s.data.triangleBasins[t], id);
  }
  EXPECT_EQ(triangles, static_cast<std::size_t>(g.mesh->GetNbTriangles()));
  EXPECT_NEAR(area, 120.0 * 60.0, 1e-9);
}

TEST(VOQPolyWatershedSegmentationOperatorTest, TwoTrianglesGiveAreaPerimeterAndPassLevel) {
  // Two sinks, vertices 1 (z 0) and 4 (z 1); vertices 2 and 3 (z 5) drop faster to 1 (5 over
  // 2) than to 4 (4 over 2). Triangle 1 drains to vertex 1, triangle 2 to vertex 4.
  MeshPtr m = MakeMesh({{0, 0, 0}, {2, 0, 5}, {0, 2, 5}, {2, 2, 1}}, {{1, 2, 3}, {2, 4, 3}});
  const Segmented s = Segment(m.get());
  ASSERT_EQ(s.hr, S_OK);
  ASSERT_EQ(s.data.basins.size(), 2u);
  const VOQPolyWatershedBasin_t& a = s.data.basins.at(1);
  const VOQPolyWatershedBasin_t& b = s.data.basins.at(2);
  EXPECT_EQ(a.sinkVertex, 1);
  EXPECT_EQ(b.sinkVertex, 4);
  EXPECT_EQ(a.triangles, std::vector<int>{1});
  EXPECT_EQ(b.triangles, std::vector<int>{2});
  EXPECT_DOUBLE_EQ(a.area, 2.0);
  EXPECT_DOUBLE_EQ(b.area, 2.0);
  // Each triangle uses its three edges once: the diagonal counts for both.
  const double d12 = std::sqrt(4.0 + 25.0), d23 = std::sqrt(8.0), d24 = std::sqrt(4.0 + 16.0);
  EXPECT_DOUBLE_EQ(a.perimeter, d12 + d23 + d12);
  EXPECT_DOUBLE_EQ(b.perimeter, d24 + d24 + d23);
  // Edges 2-4 and 3-4 join the basins at level 5; vertex 2 has the lower number.
  const VOQPolyWatershedPass_t& pass = s.data.passes.at({1, 2});
  EXPECT_DOUBLE_EQ(pass.level, 5.0);
  EXPECT_EQ(pass.vertex, 2);
  EXPECT_EQ(pass.first, 2);
  EXPECT_EQ(pass.second, 4);
  EXPECT_DOUBLE_EQ(pass.sharedLength, d23);
  // Every vertex is a boundary vertex; both sinks lie on it.
  EXPECT_DOUBLE_EQ(a.depth, 0.0);
  EXPECT_DOUBLE_EQ(b.depth, 0.0);
  EXPECT_DOUBLE_EQ(b.relief, 4.0);
}

TEST(VOQPolyWatershedSegmentationOperatorTest, FailedOrInterruptedRunsLeaveTheDataAsItWas) {
  VOQPolyWatershedSegmentationData_t before;
  before.basins[7].sinkVertex = 99;
  struct Case {
    const char* why;
    bool nonManifold;
    int interruptAt;
    HRESULT hr;
  };
  const Case cases[] = {{"non-manifold edge", true, 0, E_FAIL},
                        {"interrupted at the first poll", false, 1, S_FALSE},
                        {"interrupted later", false, 4, S_FALSE}};
  for (const Case& c : cases) {
    MeshPtr m = c.nonManifold ? MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0.5, 0.5, 1}},
                                         {{1, 2, 3}, {2, 1, 4}, {1, 2, 5}})
                              : std::move(MakeGrid(30, 30, 1.0, [](double x, double y) { return x * y; }).mesh);
    CallbackPtr cb = MakeCallback(c.interruptAt);
    std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
        VOQPolyWatershedSegmentationOperator::CreateInstance(m.get(), Tolerance()));
    op->SetCallback(cb.get());
    VOQPolyWatershedSegmentationData_t data = before;
    EXPECT_EQ(op->Run(data), c.hr) << c.why;
    EXPECT_EQ(data, before) << c.why;
    EXPECT_EQ(op->GetMesh(), nullptr) << c.why;
    EXPECT_EQ(cb->steps, std::vector<std::string>{"VOQPolyWatershedSegmentationOperator::Run"}) << c.why;
    EXPECT_EQ(cb->endSteps, 1) << c.why;
  }
}

TEST(VOQPolyWatershedSegmentationOperatorTest, RunReportsOneStepWithAWeightPerSubStepAndGivesTheMesh) {
  const Grid g = MakeGrid(20, 20, 1.0, [](double x, double y) { return std::sin(x) + std::cos(y); });
  CallbackPtr cb = MakeCallback();
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
      VOQPolyWatershedSegmentationOperator::CreateInstance(g.mesh.get(), Tolerance()));
  op->SetCallback(cb.get());
  VOQPolyWatershedSegmentationData_t data;
  ASSERT_EQ(op->Run(data), S_OK);
  ASSERT_EQ(cb->steps.size(), 1u);
  EXPECT_EQ(cb->weightSums[0], static_cast<std::int64_t>(cb->subSteps.size()));
  EXPECT_EQ(cb->endSubSteps, static_cast<int>(cb->subSteps.size()));
  EXPECT_EQ(cb->badFractions, 0);
  EXPECT_GT(cb->polls, 0);
  VOQIPolyMesh* mesh = op->GetMesh();
  EXPECT_EQ(mesh, g.mesh.get());
  mesh->Release();
  ASSERT_NE(op->GetFlowModel(), nullptr);
  EXPECT_EQ(op->GetFlowModel()->GetSinks().size(), data.basins.size());
  EXPECT_EQ(VOQPolyWatershedSegmentationOperator::CreateInstance(nullptr, Tolerance()), nullptr);
}
