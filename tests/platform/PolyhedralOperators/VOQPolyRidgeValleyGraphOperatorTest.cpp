// Ridge and valley lines: chains through the vertices where two edges meet, their extensions
// under the length and slope limits, and their class counts.
#include "VOQPolyRidgeValleyGraphOperator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "VOQPolyRidgeValleyOperator.h"
#include "VOQWatershedFixtures.h"

using namespace VOQWatershedFixtures;

namespace {

using Options = VOQPolyRidgeValleyGraphOperator::Options;

struct Lines {
  std::unique_ptr<VOQPolyRidgeValleyOperator> edges;
  VOQPolyRidgeValleyGraph graph;
  HRESULT hr = E_UNEXPECTED;
};

Lines MakeLines(const Grid& g, const Options& options) {
  Lines l;
  l.edges.reset(VOQPolyRidgeValleyOperator::CreateInstance(g.mesh.get(), Tolerance()));
  EXPECT_EQ(l.edges->Run(), S_OK);
  auto op = VOQPolyRidgeValleyGraphOperator::CreateInstanceNew(l.edges.get(), g.mesh.get(), Tolerance());
  l.hr = op->Run(options);
  if (l.hr == S_OK) {
    EXPECT_EQ(op->GetGraph(l.graph), S_OK);
  }
  return l;
}

// The vertex numbers of a line, in order.
std::vector<int> Vertices(const VOQPolyRidgeValleyGraph::Line& line) {
  std::vector<int> out{line.edges.front()->start.lock()->number};
  for (const auto& e : line.edges) {
    EXPECT_EQ(e->start.lock()->number, out.back()) << "edges chain";
    out.push_back(e->end.lock()->number);
  }
  return out;
}

// A plane z = y / 2 over [-5, 5] x [0, 20] with a groove: the column x = 0 lowered by 0.3
// from y = 10 up. The groove is a valley from (0, 10) to the top; below its lower tip the
// steepest descent runs on down the column, a first step of slope 0.2, then of 0.5.
Grid Groove() {
  return MakeGrid(11, 21, 1.0, [](double x, double y) { return 0.5 * y - (x == 0 && y >= 10 ? 0.3 : 0.0); }, -5.0, 0.0);
}

}  // namespace

TEST(VOQPolyRidgeValleyGraphOperatorTest, ThePyramidsCrestsAreFourLinesFromItsApex) {
  const Grid g = MakeGrid(11, 11, 1.0, [](double x, double y) { return 10.0 - std::abs(x) - std::abs(y); }, -5.0, -5.0);
  Options options;
  options.lineKinds = {0, 1};
  const Lines l = MakeLines(g, options);
  ASSERT_EQ(l.hr, S_OK);
  ASSERT_EQ(l.graph.GetLines().size(), 4u);
  // Ordered by first edge; each runs from its end of lower vertex pair.
  const int apex = g.Vertex(5, 5);
  const std::vector<std::pair<int, int>> ends = {
      {g.Vertex(5, 0), apex}, {g.Vertex(0, 5), apex}, {apex, g.Vertex(10, 5)}, {apex, g.Vertex(5, 10)}};
  for (std::size_t i = 0; i < ends.size(); ++i) {
    const auto& line = *l.graph.GetLines()[i];
    EXPECT_EQ(line.kind, 0);
    const std::vector<int> v = Vertices(line);
    EXPECT_EQ(v.front(), ends[i].first) << i;
    EXPECT_EQ(v.back(), ends[i].second) << i;
    for (const auto& e : line.edges) EXPECT_EQ(e->classCounts, (std::map<int, std::int64_t>{{0, 5}, {4, 0}}));
  }
}

TEST(VOQPolyRidgeValleyGraphOperatorTest, ValleysExtendDownTheSteepestDescentWithinTheLimits) {
  const Grid g = Groove();
  struct Case {
    const char* why;
    bool extension;
    bool lengthFlag;
    double length;
    bool slopeFlag;
    double slope;
    std::int64_t steps;
  };
  const double first = std::sqrt(1.0 + 0.04), next = std::sqrt(1.0 + 0.25);
  const Case cases[] = {
      {"no extension", false, false, DBL_MAX, false, 0.0, 0},
      {"no limit: down to the boundary", true, false, DBL_MAX, false, 0.0, 10},
      {"two steps fit in the length", true, true, first + next + 0.1, false, 0.0, 2},
      {"the first step is too flat", true, false, DBL_MAX, true, 0.3, 0},
      {"every step steep enough", true, false, DBL_MAX, true, 0.2, 10},
      {"length 0", true, true, 0.0, false, 0.0, 0},
  };
  for (const Case& c : cases) {
    Options options;
    options.lineKinds = {1};
    options.extension = c.extension;
    options.maximumLengthFlag = c.lengthFlag;
    options.maximumLength = c.length;
    options.minimumSlopeFlag = c.slopeFlag;
    options.minimumSlope = c.slope;
    const Lines l = MakeLines(g, options);
    ASSERT_EQ(l.hr, S_OK) << c.why;
    // The line of the groove: the one that holds its top edge.
    const VOQPolyRidgeValleyGraph::Line* groove = nullptr;
    for (const auto& line : l.graph.GetLines()) {
      EXPECT_EQ(line->kind, 1) << c.why << ": only the kinds asked";
      const std::vector<int> v = Vertices(*line);
      if (v.back() == g.Vertex(5, 20)) groove = line.get();
    }
    ASSERT_NE(groove, nullptr) << c.why;
    const std::vector<int> v = Vertices(*groove);
    EXPECT_EQ(v.front(), g.Vertex(5, 10 - static_cast<int>(c.steps))) << c.why;
    for (std::size_t k = 0; k < v.size(); ++k) EXPECT_EQ(v[k], g.Vertex(5, static_cast<int>(10 - c.steps + k))) << c.why;
    for (std::size_t k = 0; k < groove->edges.size(); ++k) {
      EXPECT_EQ(groove->edges[k]->classCounts, (std::map<int, std::int64_t>{{1, 10}, {2, c.steps}})) << c.why;
      EXPECT_EQ(groove->edges[k]->extension, static_cast<std::int64_t>(k) < c.steps) << c.why;
    }
  }
  // Ridges only: no valley line.
  Options ridges;
  ridges.lineKinds = {0};
  const Lines onlyRidges = MakeLines(g, ridges);
  for (const auto& line : onlyRidges.graph.GetLines()) EXPECT_EQ(line->kind, 0);
}

TEST(VOQPolyRidgeValleyGraphOperatorTest, EdgesHoldTheirVerticesWeaklyAndTheOperatorNeedsItsEdges) {
  const Grid g = Groove();
  Options options;
  options.lineKinds = {1};
  std::shared_ptr<const VOQPolyRidgeValleyGraph::Edge> kept;
  {
    const Lines l = MakeLines(g, options);
    ASSERT_FALSE(l.graph.GetLines().empty());
    kept = l.graph.GetLines().front()->edges.front();
    EXPECT_FALSE(kept->start.expired());
  }
  EXPECT_TRUE(kept->start.expired()) << "the graph held the vertices";
  // Before its ridge-valley operator has run, and on another mesh.
  std::unique_ptr<VOQPolyRidgeValleyOperator> edges(VOQPolyRidgeValleyOperator::CreateInstance(g.mesh.get(), Tolerance()));
  auto op = VOQPolyRidgeValleyGraphOperator::CreateInstanceNew(edges.get(), g.mesh.get(), Tolerance());
  EXPECT_EQ(op->Run(options), E_FAIL);
  VOQPolyRidgeValleyGraph graph;
  EXPECT_EQ(op->GetGraph(graph), E_FAIL);
  EXPECT_EQ(VOQPolyRidgeValleyGraphOperator::CreateInstanceNew(nullptr, g.mesh.get(), Tolerance()), nullptr);
}
