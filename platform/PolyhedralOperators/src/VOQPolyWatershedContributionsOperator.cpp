/*
 * Finds the part of a terrain that drains to a given triangle or to a polyline, as a mesh of its
 * own with a count of its triangles per basin. Prepare turns the flow model's downstream links
 * into reverse lists; Upstream walks those from seed vertices and gathers the triangles filed
 * under the vertices it reaches. A triangle query needs prepared data, so Run comes first, whereas
 * a polyline query calls Prepare itself, drapes the points and traces their drops.
 */
#include "VOQPolyWatershedContributionsOperator.h"

#include <algorithm>
#include <cmath>

#include "VOQError.h"
#include "VOQFaultPoints.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQTinDropTracer.h"
#include "VOQTinPlanGrid.h"
#include "VOQTinSubMesh.h"

VOQPolyWatershedContributionsOperator* VOQPolyWatershedContributionsOperator::CreateInstance2(
    const VOQIPolyMesh* mesh, const VOQPolyWatershedSegmentationOperator* segmentation,
    const VOQPolyWatershedSegmentationData_t& data) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyWatershedContributionsOperator::CreateInstance2")) return nullptr;
  auto* op = new VOQPolyWatershedContributionsOperator(
      mesh, segmentation ? segmentation->GetTolerance() : VOQTolerance(0.001, 0.01), false);
  // The segmentation's model is shared when it was made from the same revision of the mesh;
  // otherwise Prepare builds a new one.
  if (segmentation && segmentation->GetFlowModel() &&
      segmentation->GetFlowModel()->GetMeshRevision() == mesh->GetRevision())
    op->model_ = segmentation->GetFlowModel();
  op->basinOfTriangle_.assign(data.triangleBasins.begin(), data.triangleBasins.end());
  return op;
}

VOQPolyWatershedContributionsOperator* VOQPolyWatershedContributionsOperator::CreateInstanceForPolyline(
    const VOQIPolyMesh* mesh, const VOQTolerance& tolerance) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyWatershedContributionsOperator::CreateInstanceForPolyline")) return nullptr;
  return new VOQPolyWatershedContributionsOperator(mesh, tolerance, true);
}

VOQPolyWatershedContributionsOperator::VOQPolyWatershedContributionsOperator(const VOQIPolyMesh* mesh,
                                                                             const VOQTolerance& tolerance,
                                                                             bool polyline)
    : mesh_(mesh), tolerance_(tolerance), polyline_(polyline) {}

VOQPolyWatershedContributionsOperator::~VOQPolyWatershedContributionsOperator() = default;

HRESULT VOQPolyWatershedContributionsOperator::Prepare() {
  if (prepared_) return S_OK;
  if (!model_ || polyline_) {
    auto model = std::make_shared<VOQTinFlowModel>();
    // Any result other than S_OK counts as failure, and prepared_ then stays false, so a later
    // call tries again.
    if (model->Build(*mesh_, nullptr, polyline_) != S_OK) return E_FAIL;
    model_ = std::move(model);
  }
  const VOQTinFlowModel& m = *model_;
  const int nV = m.GetNbVertices(), nT = m.GetNbTriangles();
  // Reverse links of the successors, and the triangles by lowest vertex (counting sorts).
  const auto invert = [&](int n, int keys, auto&& keyOf, std::vector<int>& first, std::vector<int>& items) {
    // The entries of key k end up in items from first[k] up to but not including first[k + 1],
    // ascending; key 0 drops an item. Counting one slot further on makes the running sums give the
    // starts. With keys 2, 0, 2 for items 1 to 3 and two keys, first becomes 0, 0, 0, 2 and key 2
    // owns items 1 and 3.
    first.assign(static_cast<std::size_t>(keys) + 2, 0);
    for (int i = 1; i <= n; ++i)
      if (const int k = keyOf(i)) ++first[static_cast<std::size_t>(k) + 1];
    for (std::size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
    items.resize(static_cast<std::size_t>(first.back()));
    std::vector<int> cursor(first.begin(), first.end() - 1);
    for (int i = 1; i <= n; ++i)
      if (const int k = keyOf(i)) items[static_cast<std::size_t>(cursor[k]++)] = i;
  };
  invert(nV, nV, [&](int v) { return m.IsVertexUsed(v) ? m.GetSuccessor(v) : 0; }, childFirst_, children_);
  invert(nT, nV, [&](int t) { return m.IsTriangleUsed(t) ? m.GetLowestVertex(t) : 0; }, lowestFirst_, byLowest_);
  // Ids copied from the segmentation data take precedence; they are derived here when that table
  // is empty, from the sink below each triangle's lowest vertex.
  if (basinOfTriangle_.empty()) {
    // Basin ids as the segmentation numbers them: the sinks in ascending key.
    std::vector<int> rank(static_cast<std::size_t>(nV) + 1, 0);
    for (std::size_t i = 0; i < m.GetSinks().size(); ++i) rank[m.GetSinks()[i]] = static_cast<int>(i) + 1;
    basinOfTriangle_.assign(static_cast<std::size_t>(nT) + 1, 0);
    for (int t = 1; t <= nT; ++t)
      if (m.IsTriangleUsed(t)) basinOfTriangle_[t] = rank[m.GetSink(m.GetLowestVertex(t))];
  }
  if (polyline_) {
    tracer_ = std::make_unique<VOQTinDropTracer>(model_, tolerance_.GetResolutionLength());
    grid_ = std::make_unique<VOQTinPlanGrid>(m);
  }
  prepared_ = true;
  return S_OK;
}

HRESULT VOQPolyWatershedContributionsOperator::Run() {
  // Refusal surfaces here as an exception, whereas the polyline query returns E_FAIL for it.
  if (Prepare() != S_OK) throw VOQError("the flow model refuses the mesh: an edge of more than two triangles, or a corrupt triangle");
  return S_OK;
}

// Breadth-first walk against the flow: a vertex's children are the vertices whose successor it is.
// The queue grows while it is read, hence the index instead of an iterator. No triangle appears
// twice, because a vertex is queued once and a triangle is filed under a single lowest vertex. The
// result is in ascending order.
std::vector<int> VOQPolyWatershedContributionsOperator::Upstream(const std::vector<int>& seeds) const {
  const VOQTinFlowModel& m = *model_;
  std::vector<unsigned char> seen(static_cast<std::size_t>(m.GetNbVertices()) + 1, 0);
  std::vector<int> queue;
  for (int s : seeds)
    if (!seen[s]) {
      seen[s] = 1;
      queue.push_back(s);
    }
  std::vector<int> triangles;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const int v = queue[i];
    for (int k = childFirst_[v]; k < childFirst_[v + 1]; ++k) {
      const int c = children_[static_cast<std::size_t>(k)];
      if (!seen[c]) {
        seen[c] = 1;
        queue.push_back(c);
      }
    }
    triangles.insert(triangles.end(), byLowest_.begin() + lowestFirst_[v], byLowest_.begin() + lowestFirst_[v + 1]);
  }
  std::sort(triangles.begin(), triangles.end());
  return triangles;
}

void VOQPolyWatershedContributionsOperator::Count(const std::vector<int>& triangles, std::map<int, int>& counts) const {
  std::map<int, int> out;
  // A triangle beyond the basin table is skipped, and one with basin 0 is counted under key 0.
  for (int t : triangles)
    if (static_cast<std::size_t>(t) < basinOfTriangle_.size()) ++out[basinOfTriangle_[t]];
  counts = std::move(out);
}

// Returns the triangle with these three corners, or 0. A triangle is filed under its lowest vertex
// in the model's key order, so that one list is enough to search. Comparing sorted corners ignores
// winding and starting corner: 7, 2, 5 matches 2, 5, 7.
int VOQPolyWatershedContributionsOperator::FindTriangle(int a, int b, int c) const {
  if (!prepared_ || !model_->IsVertexUsed(a) || !model_->IsVertexUsed(b) || !model_->IsVertexUsed(c)) return 0;
  const VOQTinFlowModel& m = *model_;
  int low = a;
  if (m.IsKeyLess(b, low)) low = b;
  if (m.IsKeyLess(c, low)) low = c;
  std::array<int, 3> want{a, b, c};
  std::sort(want.begin(), want.end());
  for (int k = lowestFirst_[low]; k < lowestFirst_[low + 1]; ++k) {
    const int t = byLowest_[static_cast<std::size_t>(k)];
    std::array<int, 3> has = m.GetTriangle(t);
    std::sort(has.begin(), has.end());
    if (has == want) return t;
  }
  return 0;
}

HRESULT VOQPolyWatershedContributionsOperator::GetContribution(int triangle, VOQIPolyMesh*& catchment,
                                                               std::map<int, int>& counts) const {
  if (!prepared_) return E_FAIL;
  if (!model_->IsTriangleUsed(triangle)) return E_INVALIDARG;
  // The triangle is itself filed under this vertex, so the walk returns it along with what drains
  // to it.
  const std::vector<int> triangles = Upstream({model_->GetLowestVertex(triangle)});
  Count(triangles, counts);
  catchment = VOQTinSubMesh::Make(*model_, triangles);
  return S_OK;
}

HRESULT VOQPolyWatershedContributionsOperator::GetContribution(const VOQMathSetOfPoints& polyline,
                                                               VOQIPolyMesh*& catchment,
                                                               std::vector<VOQPolyDropPath>& drops,
                                                               std::map<int, int>* counts) {
  const std::vector<VOQMathPoint>& pts = polyline.GetPoints();
  if (pts.empty()) return E_INVALIDARG;
  for (const VOQMathPoint& p : pts)
    if (!p.IsFinite()) return E_INVALIDARG;
  if (Prepare() != S_OK) return E_FAIL;
  const VOQTinFlowModel& m = *model_;
  std::vector<int> crossed;
  if (pts.size() == 1) {
    grid_->Crossed(pts[0].GetX(), pts[0].GetY(), pts[0].GetX(), pts[0].GetY(), crossed);
  } else {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
      grid_->Crossed(pts[i].GetX(), pts[i].GetY(), pts[i + 1].GetX(), pts[i + 1].GetY(), crossed);
  }
  std::sort(crossed.begin(), crossed.end());
  crossed.erase(std::unique(crossed.begin(), crossed.end()), crossed.end());

  // The points on the terrain, draped, and their drops.
  VOQMathSetOfPoints draped;
  std::vector<VOQPolyDropPath> paths;
  for (const VOQMathPoint& p : pts) {
    const int t = grid_->Locate(p.GetX(), p.GetY());
    // Points outside the terrain are dropped, and so are the drops of failed traces below, so
    // neither output need match the input by index.
    if (!t) continue;
    const std::array<int, 3>& c = m.GetTriangle(t);
    const VOQTinFlowModel::Position &a = m.GetPosition(c[0]), &b = m.GetPosition(c[1]), &d = m.GetPosition(c[2]);
    // wb and wd are the barycentric weights of b and d in plan. With a = (0,0,0), b = (4,0,8), d =
    // (0,4,4) and the point (1,1), area2 is 16, both weights are 0.25 and z is 0 + 2 + 1 = 3. A
    // face without plan area divides by zero, and the non-finite weights then select the lowest
    // corner height.
    const double area2 = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
    const double wb = ((p.GetX() - a.x) * (d.y - a.y) - (p.GetY() - a.y) * (d.x - a.x)) / area2;
    const double wd = ((b.x - a.x) * (p.GetY() - a.y) - (b.y - a.y) * (p.GetX() - a.x)) / area2;
    const double z = std::isfinite(wb) && std::isfinite(wd) ? a.z + wb * (b.z - a.z) + wd * (d.z - a.z)
                                                            : std::min({a.z, b.z, d.z});
    draped.AddPoint({p.GetX(), p.GetY(), z});
    VOQPolyDropPath path;
    if (SUCCEEDED(tracer_->Trace({p.GetX(), p.GetY(), z}, t, tolerance_.GetToleranceLength(), path)))
      paths.push_back(std::move(path));
  }
  // Set before the check for crossed triangles, so S_FALSE delivers them as well.
  drops = std::move(paths);
  points_ = std::move(draped);
  if (crossed.empty()) {
    catchment = nullptr;
    if (counts) counts->clear();
    return S_FALSE;
  }
  std::vector<int> seeds;
  // Crossed triangles can share a lowest vertex; Upstream ignores the repeats.
  for (int t : crossed) seeds.push_back(m.GetLowestVertex(t));
  const std::vector<int> triangles = Upstream(seeds);
  if (counts) Count(triangles, *counts);
  catchment = VOQTinSubMesh::Make(m, triangles);
  return S_OK;
}

HRESULT VOQPolyWatershedContributionsOperator::GetPointSet(VOQMathSetOfPoints& points) const {
  points = points_;
  return S_OK;
}
