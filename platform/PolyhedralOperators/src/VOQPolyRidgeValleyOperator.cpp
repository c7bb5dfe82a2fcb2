/*
 * Sorts the interior edges of a triangulated terrain into ridges, where both neighbouring faces
 * descend away from the edge, and valleys, where both descend onto it. Run builds a flow model of
 * the mesh, computes the face slopes, tests the edges and then publishes both lists. GetRidges and
 * GetValleys read those lists through Collect, so they return E_FAIL until a Run has succeeded.
 */
#include "VOQPolyRidgeValleyOperator.h"

#include <algorithm>

#include "VOQFaultPoints.h"
#include "VOQLargeBlockAllocator.h"
#include "VOQPolyOperatorProgress.h"
#include "VOQTinFaceSlope.h"

VOQPolyRidgeValleyOperator* VOQPolyRidgeValleyOperator::CreateInstance(const VOQIPolyMesh* mesh,
                                                                      const VOQTolerance& tolerance) {
  if (!mesh || VOQFaultPoints::Hit("VOQPolyRidgeValleyOperator::CreateInstance")) return nullptr;
  return new VOQPolyRidgeValleyOperator(mesh, tolerance);
}

VOQPolyRidgeValleyOperator::VOQPolyRidgeValleyOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance)
    : mesh_(mesh), tolerance_(tolerance) {}

VOQPolyRidgeValleyOperator::~VOQPolyRidgeValleyOperator() = default;

HRESULT VOQPolyRidgeValleyOperator::Run() {
  VOQPolyOperatorProgress progress(GetCallback(), "VOQPolyRidgeValleyOperator",
                                   {"FlowModel.Topology", "FlowModel.Keys", "Edges"});
  if (VOQFaultPoints::Hit("VOQPolyRidgeValleyOperator::Run")) return E_FAIL;
  auto model = std::make_shared<VOQTinFlowModel>();
  const HRESULT hr = model->Build(*mesh_, &progress, true);
  if (hr == S_FALSE) return S_FALSE;
  if (FAILED(hr)) return E_FAIL;
  if (progress.StartSubStep("Edges")) return S_FALSE;
  const VOQTinFlowModel& m = *model;
  const int nT = m.GetNbTriangles();
  const double resolution = tolerance_.GetResolutionLength();
  std::vector<Edge> ridges, valleys;
  // The plan direction in which face t descends, related to its edge k: positive when the
  // descent points away from the edge into the face, negative when it points onto the edge.
  const auto side = [&](int t, int k, const VOQTinFaceSlope& f) {
    const std::array<int, 3>& c = m.GetTriangle(t);
    const VOQTinFlowModel::Position &a = m.GetPosition(c[k]), &b = m.GetPosition(c[(k + 1) % 3]),
                                    &o = m.GetPosition(c[(k + 2) % 3]);
    // (nx, ny) is the plan normal of the edge, turned towards the third corner, so the winding of
    // the face does not matter. With the edge from (0,0) to (1,0), the third corner at (0,1) and a
    // gradient of (0,-2), the normal is (0,1) and the result is 2: the face falls away from the
    // edge.
    double nx = -(b.y - a.y), ny = b.x - a.x;
    if (nx * (o.x - a.x) + ny * (o.y - a.y) < 0.0) nx = -nx, ny = -ny;
    return -f.gx * nx - f.gy * ny;
  };
  // Each face's slope once, then each interior edge once, from its lower-numbered face.
  VOQLargeVector<VOQTinFaceSlope> faces(static_cast<std::size_t>(nT) + 1);
  for (int t = 1; t <= nT; ++t) {
    if (!m.IsTriangleUsed(t)) continue;
    const std::array<int, 3>& c = m.GetTriangle(t);
    faces[t] = VOQTinFaceSlope::Of(m.GetPosition(c[0]), m.GetPosition(c[1]), m.GetPosition(c[2]), resolution);
  }
  for (int t = 1; t <= nT; ++t) {
    if (progress.Tick(static_cast<std::size_t>(t), static_cast<std::size_t>(nT))) return S_FALSE;
    if (!m.IsTriangleUsed(t)) continue;
    const VOQTinFaceSlope& f = faces[t];
    if (f.kind != VOQTinFaceSlope::Sloped) continue;
    for (int k = 0; k < 3; ++k) {
      const int g = m.GetTwin(t, k);
      if (g == 0 || g < t) continue;
      const VOQTinFaceSlope& fg = faces[g];
      // Both faces need a downhill direction, so an edge beside a face that is not Sloped lands in
      // neither list.
      if (fg.kind != VOQTinFaceSlope::Sloped) continue;
      const std::array<int, 3>& c = m.GetTriangle(t);
      const int a = c[k], b = c[(k + 1) % 3];
      // The edge has its own local index in the neighbour, found from its end vertices, and each
      // face is measured against its own third corner.
      const double st = side(t, k, f), sg = side(g, m.FindEdge(g, a, b), fg);
      Edge e{std::min(a, b), std::max(a, b), {t, g}};
      // Strict signs leave out edges where the flow crosses from one face to the other, as with 2
      // and -1, and edges that a face's descent runs along, where the value is 0.
      if (st > 0.0 && sg > 0.0)
        ridges.push_back(e);
      else if (st < 0.0 && sg < 0.0)
        valleys.push_back(e);
    }
  }
  const auto byPair = [](const Edge& x, const Edge& y) {
    return x.first != y.first ? x.first < y.first : x.second < y.second;
  };
  std::sort(ridges.begin(), ridges.end(), byPair);
  std::sort(valleys.begin(), valleys.end(), byPair);
  // Published after the last exit, so an interrupted or failed run leaves the earlier lists and
  // model in place.
  ridges_ = std::move(ridges);
  valleys_ = std::move(valleys);
  model_ = std::move(model);
  ran_ = true;
  return S_OK;
}

HRESULT VOQPolyRidgeValleyOperator::Collect(const std::vector<Edge>& edges, VOQPolyRidgeValleyOperator::Groups& groups,
                                           const Filter& filter) const {
  if (!ran_) return E_FAIL;
  VOQPolyRidgeValleyOperator::Groups out;
  // One group per accepted edge; an empty filter accepts them all.
  for (const Edge& e : edges)
    if (!filter || filter(e)) out.push_back(Group{e});
  groups = std::move(out);
  return S_OK;
}

HRESULT VOQPolyRidgeValleyOperator::GetRidges(VOQPolyRidgeValleyOperator::Groups& groups, const Filter& filter) const {
  return Collect(ridges_, groups, filter);
}

HRESULT VOQPolyRidgeValleyOperator::GetValleys(VOQPolyRidgeValleyOperator::Groups& groups, const Filter& filter) const {
  return Collect(valleys_, groups, filter);
}
