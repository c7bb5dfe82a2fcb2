/*
 * Joins separate ridge and valley edges into lines and builds a graph of them. Run chains the
 * edges of each requested kind, sorts the chains, and can prolong their loose ends over the
 * terrain, uphill for ridges and downhill for valleys. Each chain then becomes a line of edges
 * whose vertex objects are shared across the graph. The ridge and valley operator must have run on
 * the present revision of the mesh, and GetGraph returns the graph of the last completed Run.
 */
#include "VOQPolyRidgeValleyGraphOperator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQPolyOperatorProgress.h"
#include "VOQPolyRidgeValleyOperator.h"

namespace {

using Key = std::pair<int, int>;
// The lower vertex comes first, so an edge has the same key from whichever end it is read.
Key EdgeKey(int a, int b) { return {std::min(a, b), std::max(a, b)}; }

// A chain of one kind: its vertices in line order, whether each end is a tip.
struct Chain {
  // 0 for ridge edges and 1 for valley edges, as Run passes them.
  int kind = 0;
  std::vector<int> vertices;
  // A tip is an end where no other edge of the kind meets. Ends at a junction are not tips, and
  // closed lines keep both flags false.
  bool startTip = false, endTip = false;
  // The key of the first edge in line order, by which Run sorts the chains.
  Key key;
};

// The chains of one kind of edges (ascending (first, second) pairs).
void Chains(int kind, const std::vector<VOQPolyRidgeValleyOperator::Edge>& edges, std::vector<Chain>& out) {
  // Incidences (vertex, edge), sorted: the edges of a vertex are a run of them.
  std::vector<std::pair<int, int>> inc;
  inc.reserve(2 * edges.size());
  for (std::size_t i = 0; i < edges.size(); ++i) {
    inc.emplace_back(edges[i].first, static_cast<int>(i));
    inc.emplace_back(edges[i].second, static_cast<int>(i));
  }
  std::sort(inc.begin(), inc.end());
  const auto range = [&](int v) {
    // Edge indices start at 0, so -1 sorts before them and the search lands on the first incidence
    // of v.
    const auto lo = std::lower_bound(inc.begin(), inc.end(), std::make_pair(v, -1));
    auto hi = lo;
    while (hi != inc.end() && hi->first == v) ++hi;
    return std::make_pair(lo, hi);
  };
  const auto degree = [&](int v) {
    const auto [lo, hi] = range(v);
    return static_cast<int>(hi - lo);
  };
  const auto other = [&](int i, int v) { return edges[i].first == v ? edges[i].second : edges[i].first; };
  std::vector<unsigned char> used(edges.size(), 0);
  // Walks from v over edge i and marks each edge as used, until it comes to a vertex that does not
  // have exactly two edges. Edges 1-2, 2-3 and 3-4 traced from 1 give 1, 2, 3, 4.
  const auto trace = [&](int v, int i) {
    Chain c;
    c.kind = kind;
    c.vertices.push_back(v);
    while (true) {
      used[i] = 1;
      const int w = other(i, v);
      c.vertices.push_back(w);
      if (degree(w) != 2) break;
      const auto [lo, hi] = range(w);
      int next = -1;
      for (auto it = lo; it != hi; ++it)
        if (!used[it->second]) next = it->second;
      // Both edges of a vertex of degree 2 are used when a closed line is back at its start, which
      // then stands first and last in the chain.
      if (next < 0) break;
      v = w;
      i = next;
    }
    return c;
  };
  for (std::size_t k = 0; k < inc.size(); ++k) {
    const int v = inc[k].first;
    // Open chains start at ends and junctions alone, so a vertex in the middle of a line does not
    // split it. The used test skips a chain already traced from its other end.
    if (degree(v) == 2 || used[inc[k].second]) continue;
    Chain c = trace(v, inc[k].second);
    const Key first = EdgeKey(c.vertices[0], c.vertices[1]);
    const Key last = EdgeKey(c.vertices[c.vertices.size() - 1], c.vertices[c.vertices.size() - 2]);
    // The end with the lower edge key goes first, so the direction does not depend on where the
    // walk began. The chain 5, 9, 1, 8 has the keys (5,9) and (1,8) at its ends and becomes 8, 1,
    // 9, 5.
    if (last < first) std::reverse(c.vertices.begin(), c.vertices.end());
    // Tips are read after the reversal, which may have swapped the two ends.
    c.startTip = degree(c.vertices.front()) == 1;
    c.endTip = degree(c.vertices.back()) == 1;
    out.push_back(std::move(c));
  }
  // What is left are closed lines: each from its lowest edge, from that edge's lower vertex.
  for (std::size_t i = 0; i < edges.size(); ++i)
    if (!used[i]) out.push_back(trace(edges[i].first, static_cast<int>(i)));
  // Taken last, when the order of the vertices is final, and for closed lines too.
  for (Chain& c : out) c.key = EdgeKey(c.vertices[0], c.vertices[1]);
}

}  // namespace

std::unique_ptr<VOQPolyRidgeValleyGraphOperator> VOQPolyRidgeValleyGraphOperator::CreateInstanceNew(
    const VOQPolyRidgeValleyOperator* ridgeValley, const VOQIPolyMesh* mesh, const VOQTolerance& tolerance) {
  if (!ridgeValley || !mesh || VOQFaultPoints::Hit("VOQPolyRidgeValleyGraphOperator::CreateInstanceNew")) return nullptr;
  return std::unique_ptr<VOQPolyRidgeValleyGraphOperator>(new VOQPolyRidgeValleyGraphOperator(ridgeValley, mesh, tolerance));
}

VOQPolyRidgeValleyGraphOperator::VOQPolyRidgeValleyGraphOperator(const VOQPolyRidgeValleyOperator* ridgeValley,
                                                                 const VOQIPolyMesh* mesh, const VOQTolerance& tolerance)
    : ridgeValley_(ridgeValley), mesh_(mesh), tolerance_(tolerance) {}

VOQPolyRidgeValleyGraphOperator::~VOQPolyRidgeValleyGraphOperator() = default;

HRESULT VOQPolyRidgeValleyGraphOperator::Run(const Options& options) {
  VOQPolyOperatorProgress progress(GetCallback(), "VOQPolyRidgeValleyGraphOperator", {"Lines", "Extensions"});
  if (VOQFaultPoints::Hit("VOQPolyRidgeValleyGraphOperator::Run")) return E_FAIL;
  const std::shared_ptr<const VOQTinFlowModel> model = ridgeValley_->GetFlowModel();
  // The edges name vertices by number, so a model built on another revision of the mesh cannot be
  // used with them.
  if (!ridgeValley_->HasRun() || !model || model->GetMeshRevision() != mesh_->GetRevision()) return E_FAIL;
  const VOQTinFlowModel& m = *model;
  if (progress.StartSubStep("Lines")) return S_FALSE;
  std::vector<Chain> chains;
  if (options.lineKinds.count(0)) Chains(0, ridgeValley_->GetRidgeEdges(), chains);
  if (options.lineKinds.count(1)) Chains(1, ridgeValley_->GetValleyEdges(), chains);
  // A ridge and a valley that begin with the same edge are put in a fixed order by kind, ridge
  // first.
  std::sort(chains.begin(), chains.end(),
            [](const Chain& a, const Chain& b) { return a.key != b.key ? a.key < b.key : a.kind < b.kind; });
  if (progress.StartSubStep("Extensions")) return S_FALSE;

  // The steps out of a tip, outward, stopping at a vertex already on the line.
  std::unordered_set<int> onLine;
  // Follows the steepest edge from the tip again and again, up for a ridge and down for a valley.
  // The vertices come back in outward order, without the tip itself.
  const auto extend = [&](int tip, int kind) {
    std::vector<int> steps;
    double length = 0.0;
    for (int cur = tip;;) {
      const VOQTinFlowModel::Position& p = m.GetPosition(cur);
      int best = 0;
      double bestSlope = -1.0, bestLength = 0.0;
      // A neighbour shared by two triangles is looked at twice; the second look has the same slope
      // and number and changes nothing.
      for (int t : m.GetIncidentTriangles(cur))
        for (int w : m.GetTriangle(t)) {
          if (w == cur) continue;
          const VOQTinFlowModel::Position& q = m.GetPosition(w);
          const double rise = kind == 0 ? q.z - p.z : p.z - q.z;
          // Each step must strictly rise, or fall for a valley, so the walk cannot come back to a
          // vertex and flat edges are not followed.
          if (!(rise > 0.0)) continue;
          const double plan = std::hypot(q.x - p.x, q.y - p.y);
          // A vertical edge has no plan length and counts as infinitely steep, which avoids a
          // division by zero.
          const double slope = plan > 0.0 ? rise / plan : std::numeric_limits<double>::infinity();
          // Among equally steep edges the lower vertex number wins, whatever the order of the
          // triangles.
          if (slope > bestSlope || (slope == bestSlope && w < best)) {
            best = w;
            bestSlope = slope;
            bestLength = std::sqrt(plan * plan + rise * rise);
          }
        }
      if (best == 0 || onLine.count(best)) break;
      // The candidate is the steepest one, so if it is below the minimum no other edge could pass.
      if (options.minimumSlopeFlag && bestSlope < options.minimumSlope) break;
      // Length is measured in space and starts at 0 for each tip, so both ends of a line have the
      // full limit. Steps are not cut: with limit 10, a length of 8 and a next step of 3, the
      // extension ends at 8.
      if (options.maximumLengthFlag && length + bestLength > options.maximumLength) break;
      steps.push_back(best);
      // The second tip's walk sees these vertices as well, so the two extensions of a line cannot
      // run into each other.
      onLine.insert(best);
      length += bestLength;
      cur = best;
    }
    return steps;
  };

  VOQPolyRidgeValleyGraph graph;
  std::unordered_map<int, std::shared_ptr<const VOQPolyRidgeValleyGraph::Vertex>> vertices;
  const auto vertex = [&](int v) {
    // One object is made per mesh vertex at its first use, so lines that meet at a junction point
    // to the same one.
    auto& slot = vertices[v];
    if (!slot) {
      const VOQTinFlowModel::Position& p = m.GetPosition(v);
      slot = std::make_shared<const VOQPolyRidgeValleyGraph::Vertex>(VOQPolyRidgeValleyGraph::Vertex{v, {p.x, p.y, p.z}});
      graph.vertices_.push_back(slot);
    }
    return slot;
  };
  for (std::size_t i = 0; i < chains.size(); ++i) {
    // On an interrupt the local graph is thrown away and graph_ keeps its former content.
    if (progress.Tick(i, chains.size())) return S_FALSE;
    const Chain& c = chains[i];
    std::vector<int> before, after;
    if (options.extension) {
      // The set is cleared for each chain, so an extension may touch other lines but not its own.
      onLine.clear();
      onLine.insert(c.vertices.begin(), c.vertices.end());
      if (c.startTip) before = extend(c.vertices.front(), c.kind);
      if (c.endTip) after = extend(c.vertices.back(), c.kind);
    }
    // Vertices in line order, and where the chain's own edges begin and end in it.
    std::vector<int> seq(before.rbegin(), before.rend());
    // The first extension was gathered outward from the start tip, so it goes in reversed. Before
    // 12, 15, chain 3, 4, 5 and after 20 give 15, 12, 3, 4, 5, 20 with chainFrom 2 and chainTo 4,
    // so edges 0, 1 and 4 are extensions.
    const std::size_t chainFrom = seq.size();
    seq.insert(seq.end(), c.vertices.begin(), c.vertices.end());
    const std::size_t chainTo = seq.size() - 1;
    seq.insert(seq.end(), after.begin(), after.end());
    // A chain has one edge fewer than vertices, while each extension vertex adds one edge. In the
    // example above own is 2 and ext is 3.
    const std::int64_t own = static_cast<std::int64_t>(c.vertices.size() - 1);
    const std::int64_t ext = static_cast<std::int64_t>(before.size() + after.size());
    const std::map<int, std::int64_t> counts =
        c.kind == 0 ? std::map<int, std::int64_t>{{0, own}, {4, ext}} : std::map<int, std::int64_t>{{1, own}, {2, ext}};
    auto line = std::make_shared<VOQPolyRidgeValleyGraph::Line>();
    line->kind = c.kind;
    for (std::size_t k = 0; k + 1 < seq.size(); ++k) {
      auto e = std::make_shared<VOQPolyRidgeValleyGraph::Edge>();
      e->start = vertex(seq[k]);
      e->end = vertex(seq[k + 1]);
      // Each edge carries the totals of its whole line, not a count of its own.
      e->classCounts = counts;
      e->extension = k < chainFrom || k >= chainTo;
      line->edges.push_back(std::move(e));
    }
    graph.lines_.push_back(std::move(line));
  }
  // The graph is stored once it is complete, so GetGraph does not see one that is half built.
  graph_ = std::move(graph);
  ran_ = true;
  return S_OK;
}

HRESULT VOQPolyRidgeValleyGraphOperator::GetGraph(VOQPolyRidgeValleyGraph& graph) const {
  if (!ran_) return E_FAIL;
  graph = graph_;
  return S_OK;
}
