/*
 * Enlarges a catchment by the basins whose overflow leads into it, for a given depth threshold.
 * Extend maps the catchment's triangles back to the terrain's flow model, follows each basin's
 * spill downstream to see whether it meets the catchment, and builds one mesh from the triangles
 * of the basins that do. The flow model comes from the contributions operator, which must be
 * prepared for its triangle search to succeed; the basins and the merger come from the path
 * extender.
 */
#include "VOQPolyWatershedContributorExtender.h"

#include <algorithm>
#include <vector>

#include "VOQFaultPoints.h"
#include "VOQIPolyMesh.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyWatershedContributionsOperator.h"
#include "VOQPolyWatershedPathExtender.h"
#include "VOQCldPolyMesh.h"
#include "VOQTinSubMesh.h"

VOQPolyWatershedContributorExtender* VOQPolyWatershedContributorExtender::CreateInstance(
    const VOQPolyWatershedContributionsOperator* contributions, const VOQMathSetOfPoints& polyline,
    const VOQPolyWatershedPathExtender* extender) {
  if (!contributions || !extender || VOQFaultPoints::Hit("VOQPolyWatershedContributorExtender::CreateInstance"))
    return nullptr;
  return new VOQPolyWatershedContributorExtender(contributions, polyline, extender);
}

VOQPolyWatershedContributorExtender::VOQPolyWatershedContributorExtender(
    const VOQPolyWatershedContributionsOperator* contributions, const VOQMathSetOfPoints& polyline,
    const VOQPolyWatershedPathExtender* extender)
    : contributions_(contributions), polyline_(polyline), extender_(extender) {}

VOQPolyWatershedContributorExtender::~VOQPolyWatershedContributorExtender() = default;

HRESULT VOQPolyWatershedContributorExtender::Extend(const VOQIPolyMesh* catchment, double threshold,
                                                    VOQIPolyMesh*& extended, bool withCatchment) const {
  // Written as a negation so that a NaN threshold is refused too.
  if (!catchment || !(threshold >= 0.0)) return E_INVALIDARG;
  if (!contributions_->GetFlowModel() || VOQFaultPoints::Hit("VOQPolyWatershedContributorExtender::Extend")) return E_FAIL;
  const VOQTinFlowModel& m = *contributions_->GetFlowModel();
  const auto* cells = dynamic_cast<const VOQCldPolyMesh*>(catchment);
  if (!cells) return E_INVALIDARG;

  // The catchment's triangles in the terrain, and its vertices.
  const int nV = m.GetNbVertices();
  std::vector<int> own;
  std::vector<unsigned char> holds(static_cast<std::size_t>(nV) + 1, 0);
  for (int t = 1; t <= catchment->GetNbTriangles(); ++t) {
    int v[3], terrain[3];
    if (FAILED(catchment->GetTriangleVertices(t, v))) return E_INVALIDARG;
    for (int k = 0; k < 3; ++k) {
      const VOQCldPointTable::Point p = cells->Vertices().At(v[k]);
      terrain[k] = p.id;
      if (!m.IsVertexUsed(terrain[k])) return E_INVALIDARG;
      const VOQTinFlowModel::Position& q = m.GetPosition(terrain[k]);
      // Matching ids alone could come from another terrain, so the coordinates must agree exactly
      // as well.
      if (q.x != p.position.GetX() || q.y != p.position.GetY() || q.z != p.position.GetZ()) return E_INVALIDARG;
    }
    const int found = contributions_->FindTriangle(terrain[0], terrain[1], terrain[2]);
    if (!found) return E_INVALIDARG;
    own.push_back(found);
    for (int k = 0; k < 3; ++k) holds[terrain[k]] = 1;
  }

  // Which spilling basins lead into the catchment: each chain walked once, memoised.
  const VOQPolyWatershedSegmentationData_t& unmerged = extender_->GetUnmergedData();
  // Computed for this call's threshold, independently of the one set on the path extender. Entry b
  // tells which basin b spills into, 0 for none, and the vertex where the spill lands.
  const std::vector<VOQPolyWatershedMerge_t> forest = extender_->GetMerger()->ComputeForest(threshold);
  enum : unsigned char { Unknown, Walking, Yes, No };
  std::vector<unsigned char> state(forest.size(), Unknown);
  std::vector<int> chain;
  for (std::size_t b = 1; b < forest.size(); ++b) {
    chain.clear();
    int basin = static_cast<int>(b);
    unsigned char verdict = No;
    while (true) {
      if (state[basin] == Yes || state[basin] == No) {
        verdict = state[basin];
        break;
      }
      // Reaching a basin already on this chain means the spills run in a circle without touching
      // the catchment, so the verdict stays No, as it does for a basin that does not spill.
      if (state[basin] == Walking || forest[basin].into == 0) break;
      state[basin] = Walking;
      chain.push_back(basin);
      int v = forest[basin].to;
      bool meets = false;
      // Follow the flow from the landing vertex until it enters the catchment or reaches a sink,
      // whose basin is next in the chain.
      while (v != 0 && m.IsVertexUsed(v)) {
        if (holds[v]) {
          meets = true;
          break;
        }
        const int next = m.GetSuccessor(v);
        if (next == 0) break;
        v = next;
      }
      if (meets) {
        verdict = Yes;
        break;
      }
      const auto sink = unmerged.sinks.find(v);
      if (sink == unmerged.sinks.end() || sink->second < 1 || sink->second >= static_cast<int>(forest.size())) break;
      basin = sink->second;
    }
    // One verdict fits the whole chain, since each basin on it leads to the next. If 1 spills into
    // 2 and 2 into the catchment, both become Yes, and the later turn of 2 ends at once.
    for (int c : chain) state[c] = verdict;
  }

  std::vector<int> triangles;
  if (withCatchment) triangles = own;
  for (const auto& [b, record] : unmerged.basins)
    if (b >= 1 && b < static_cast<int>(state.size()) && state[b] == Yes)
      triangles.insert(triangles.end(), record.triangles.begin(), record.triangles.end());
  // A catchment triangle can also lie in an added basin, so repeats are removed.
  std::sort(triangles.begin(), triangles.end());
  triangles.erase(std::unique(triangles.begin(), triangles.end()), triangles.end());
  extended = VOQTinSubMesh::Make(m, triangles);
  return S_OK;
}
