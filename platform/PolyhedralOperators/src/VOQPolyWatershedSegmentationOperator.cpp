/*
 * Divides a terrain into drainage basins, one per sink, and records for each its triangles, size,
 * outlet and depth, along with the passes between basins. Run builds the flow model and hands it
 * to Segment, which labels vertices and triangles by sink, sweeps the triangles for figures,
 * shared edges and passes, finds the lowest border vertices and derives the outlets. The caller's
 * data and the stored model change only when all of it succeeds.
 */
#include "VOQPolyWatershedSegmentationOperator.h"

#include <algorithm>
#include <cmath>

#include "VOQBasinPairTable.h"
#include "VOQFaultPoints.h"
#include "VOQIPolyMesh.h"
#include "VOQPolyOperatorCallback.h"
#include "VOQPolyOperatorProgress.h"
#include "VOQPolyWatershedSegmentationData_t.h"

namespace {

using Position = VOQTinFlowModel::Position;

// Length in space, height included, so a basin's perimeter follows the relief although its area is
// measured in plan.
double Distance(const Position& a, const Position& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The basins of a built model into `out` (empty on entry). S_FALSE when interrupted.
HRESULT Segment(const VOQTinFlowModel& model, VOQPolyOperatorProgress& progress, VOQPolyWatershedSegmentationData_t& out) {
  const int nV = model.GetNbVertices(), nT = model.GetNbTriangles();
  const std::vector<int>& sinks = model.GetSinks();
  const int K = static_cast<int>(sinks.size());
  if (progress.StartSubStep("Basins")) return S_FALSE;

  // Vertex basins: sinks numbered in key order first, then every vertex from its sink.
  auto& vb = out.vertexBasins;
  vb.assign(static_cast<std::size_t>(nV) + 1, 0);
  // The sinks need their numbers before the next loop reads them through GetSink.
  for (int i = 0; i < K; ++i) vb[sinks[i]] = i + 1;
  for (int v = 1; v <= nV; ++v)
    if (model.IsVertexUsed(v)) vb[v] = vb[model.GetSink(v)];

  auto& tb = out.triangleBasins;
  tb.assign(static_cast<std::size_t>(nT) + 1, 0);
  // The triangles of each basin, ascending, in one array (a counting sort by basin).
  std::vector<int> first(static_cast<std::size_t>(K) + 2, 0);
  // Counts go one slot past the basin so that the sums turn first[b] and first[b + 1] into the
  // bounds of basin b. With basins 2, 1, 2 for triangles 1 to 3, first ends as 0, 0, 1, 3: basin 1
  // holds triangle 2, basin 2 holds triangles 1 and 3.
  for (int t = 1; t <= nT; ++t)
    if (model.IsTriangleUsed(t)) ++first[(tb[t] = vb[model.GetLowestVertex(t)]) + 1];
  for (int b = 1; b <= K + 1; ++b) first[b] += first[b - 1];
  VOQLargeVector<int> byBasin(static_cast<std::size_t>(first[K + 1]));
  {
    std::vector<int> cursor(first.begin(), first.end() - 1);
    for (int t = 1; t <= nT; ++t)
      if (tb[t]) byBasin[cursor[tb[t]]++] = t;
  }

  // Per-basin figures over the triangles, and the passes and shared edges over every edge
  // (seen once, from its lower-numbered triangle or its only one).
  struct Figures {
    double area = 0.0, perimeter = 0.0, highestZ = 0.0;
    int highestVertex = 0;
  };
  std::vector<Figures> fig(static_cast<std::size_t>(K) + 1);
  for (int b = 1; b <= K; ++b) {
    fig[b].highestVertex = sinks[b - 1];
    fig[b].highestZ = model.GetPosition(sinks[b - 1]).z;
  }
  VOQBasinPairTable pairs(static_cast<std::size_t>(K) * 3);
  for (int t = 1; t <= nT; ++t) {
    if (progress.Tick(static_cast<std::size_t>(t), static_cast<std::size_t>(nT))) return S_FALSE;
    const int b = tb[t];
    if (b == 0) continue;
    Figures& r = fig[b];
    const std::array<int, 3>& c = model.GetTriangle(t);
    const Position* p[3] = {&model.GetPosition(c[0]), &model.GetPosition(c[1]), &model.GetPosition(c[2])};
    r.area += 0.5 * std::abs((p[1]->x - p[0]->x) * (p[2]->y - p[0]->y) - (p[1]->y - p[0]->y) * (p[2]->x - p[0]->x));
    for (int k = 0; k < 3; ++k) {
      const int v = c[k];
      const double z = p[k]->z;
      // Equal heights go to the lower vertex number, so the choice does not depend on the order of
      // the triangles.
      if (z > r.highestZ || (z == r.highestZ && v < r.highestVertex)) {
        r.highestZ = z;
        r.highestVertex = v;
      }
      const int other = model.GetTwin(t, k);
      const int bo = other != 0 ? tb[other] : 0;
      const int k1 = k == 2 ? 0 : k + 1;
      const int q = c[k1];
      // The edge's pass (its ends in different vertex basins), seen once.
      const bool once = other == 0 || other > t;
      const int bv = vb[v], bq = vb[q];
      const bool pass = once && bv != bq;
      // The perimeter takes the edge from both sides, once for each basin, while the shared length
      // is added just from the lower-numbered triangle. At the mesh border bo is 0 and there is
      // nothing to share.
      if (bo != b) {
        const double length = Distance(*p[k], *p[k1]);
        r.perimeter += length;
        if (other > t) {
          // The basins of the two triangles can differ from those of the edge's ends, because a
          // triangle follows its lowest vertex. When the pairs agree, length and pass go into the
          // same entry; otherwise they are recorded separately below.
          if (pass && std::minmax(b, bo) == std::minmax(bv, bq)) {
            // One look-up for both: the usual case.
            bool swapped;
            VOQPolyWatershedPass_t& both = pairs.At(bv, bq, swapped);
            both.sharedLength += length;
            const double zq = p[k1]->z;
            // Following an edge across means climbing to its higher end, so that end is the pass.
            // With vertex 7 at 12 and vertex 4 at 15 the level is 15 at vertex 4; at equal heights
            // the lower number, 4, is chosen. The ends are exchanged when swapped is set, to fit
            // the entry's order.
            VOQBasinPairTable::Lower(both, swapped ? q : v, swapped ? v : q, std::max(z, zq),
                                     z > zq ? v : (zq > z ? q : std::min(v, q)));
            continue;
          }
          pairs.AddSharedLength(b, bo, length);
        }
      }
      if (!pass) continue;
      const double zq = p[k1]->z;
      pairs.Offer(bv, v, bq, q, std::max(z, zq), z > zq ? v : (zq > z ? q : std::min(v, q)));
    }
  }
  if (progress.StartSubStep("Passes")) return S_FALSE;
  std::vector<VOQPolyWatershedPass_t> outside(static_cast<std::size_t>(K) + 1);
  for (int v = 1; v <= nV; ++v) {
    if (!model.IsVertexUsed(v) || !model.IsBoundaryVertex(v)) continue;
    // Water can also leave over the mesh border, so a basin's lowest border vertex serves as its
    // pass to the outside.
    VOQPolyWatershedPass_t& pass = outside[vb[v]];
    const double z = model.GetPosition(v).z;
    if (z < pass.level || (z == pass.level && v < pass.vertex)) {
      pass.level = z;
      pass.vertex = pass.first = v;
    }
  }

  // Outlets: the lowest pass of each basin, the lower vertex among equal levels.
  if (progress.StartSubStep("Records")) return S_FALSE;
  std::vector<VOQPolyWatershedPass_t> lowest(outside);
  const auto offer = [&lowest](int b, const VOQPolyWatershedPass_t& pass) {
    VOQPolyWatershedPass_t& l = lowest[b];
    if (pass.level < l.level || (pass.level == l.level && pass.vertex < l.vertex)) l = pass;
  };
  pairs.ForEach([&](int a, int b, const VOQPolyWatershedPass_t& pass) {
    // Such an entry holds shared length without a pass.
    if (pass.vertex == 0) return;
    offer(a, pass);
    offer(b, pass);
  });
  for (int b = 1; b <= K; ++b) {
    VOQPolyWatershedBasin_t r;
    r.sinkVertex = sinks[b - 1];
    r.sinkZ = model.GetPosition(r.sinkVertex).z;
    r.highestVertex = fig[b].highestVertex;
    r.highestZ = fig[b].highestZ;
    r.area = fig[b].area;
    r.perimeter = fig[b].perimeter;
    r.triangles.assign(byBasin.begin() + first[b], byBasin.begin() + first[b + 1]);
    // With a sink at 10, a border pass at 14 and a neighbour pass at 12, the outlet is at 12 and
    // the depth is 2. A basin without a pass is measured up to its highest vertex.
    if (lowest[b].vertex != 0) {
      r.outletVertex = lowest[b].vertex;
      r.depth = lowest[b].level - r.sinkZ;
    } else {
      r.outletVertex = r.highestVertex;
      r.depth = r.highestZ - r.sinkZ;
    }
    r.relief = r.highestZ - r.sinkZ;
    out.basins.emplace_hint(out.basins.end(), b, std::move(r));
    if (outside[b].vertex != 0) out.outsidePasses.emplace_hint(out.outsidePasses.end(), b, outside[b]);
  }
  out.passes = pairs.TakeOrdered();
  // The sinks are in key order, while the end hint fits when vertex numbers ascend.
  std::vector<int> byVertex(sinks);
  std::sort(byVertex.begin(), byVertex.end());
  for (int s : byVertex) out.sinks.emplace_hint(out.sinks.end(), s, vb[s]);
  return progress.IsInterrupted() ? S_FALSE : S_OK;
}

}  // namespace

VOQPolyWatershedSegmentationOperator* VOQPolyWatershedSegmentationOperator::CreateInstance(const VOQIPolyMesh* mesh,
                                                                                          const VOQTolerance& tolerance) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyWatershedSegmentationOperator::CreateInstance")) return nullptr;
  return new VOQPolyWatershedSegmentationOperator(mesh, tolerance);
}

VOQPolyWatershedSegmentationOperator::VOQPolyWatershedSegmentationOperator(const VOQIPolyMesh* mesh,
                                                                           const VOQTolerance& tolerance)
    : mesh_(mesh), tolerance_(tolerance) {}

VOQPolyWatershedSegmentationOperator::~VOQPolyWatershedSegmentationOperator() = default;

VOQIPolyMesh* VOQPolyWatershedSegmentationOperator::GetMesh() const { return ran_ ? mesh_.GetNewReference() : nullptr; }

HRESULT VOQPolyWatershedSegmentationOperator::Run(VOQPolyWatershedSegmentationData_t& data) {
  VOQPolyOperatorProgress progress(GetCallback(), "VOQPolyWatershedSegmentationOperator",
                                   {"FlowModel.Topology", "FlowModel.Keys", "Basins", "Passes", "Records"});
  if (VOQFaultPoints::Hit("VOQPolyWatershedSegmentationOperator::Run")) return E_FAIL;
  auto model = std::make_shared<VOQTinFlowModel>();
  HRESULT hr = model->Build(*mesh_, &progress);
  if (hr == S_FALSE) return S_FALSE;
  if (FAILED(hr)) return E_FAIL;
  VOQPolyWatershedSegmentationData_t out;
  hr = Segment(*model, progress, out);
  if (hr != S_OK) return hr;
  data = std::move(out);
  // Kept so that the contributions operator can share the model instead of building it again.
  model_ = std::move(model);
  ran_ = true;
  return S_OK;
}
