/*
 * Continues a drop path beyond the sink where it stops, as if the basin there had filled and
 * spilled over. ExtendPath alternates between a straight segment from the sink to the vertex where
 * the spill lands and the ordinary drop path from that vertex, until the path ends somewhere that
 * does not spill. The spill targets come from the merger's forest, computed for threshold 0 at
 * construction and again by SetDepthThreshold.
 */
#include "VOQPolyWatershedPathExtender.h"

#include <cmath>
#include <memory>

#include "VOQFaultPoints.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyDropPathOnTerrainOperator.h"
#include "VOQPolyWatershedSegmentationOperator.h"

VOQPolyWatershedPathExtender* VOQPolyWatershedPathExtender::CreateInstance(
    const VOQPolyBasinMergerOperator* merger, const VOQPolyWatershedSegmentationOperator* segmentation,
    std::vector<int> ids, const VOQPolyWatershedSegmentationData_t& unmerged, const VOQTolerance* tolerance,
    const VOQPolyDropPathOnTerrainOperator* drop) {
  if (!merger || !drop || !drop->GetFlowModel() || VOQFaultPoints::Hit("VOQPolyWatershedPathExtender::CreateInstance"))
    return nullptr;
  // Vertex numbers pass between the segmentation data and the drop operator's model, so both must
  // stem from the same mesh revision.
  if (segmentation && segmentation->GetFlowModel() &&
      segmentation->GetFlowModel()->GetMeshRevision() != drop->GetFlowModel()->GetMeshRevision())
    return nullptr;
  return new VOQPolyWatershedPathExtender(merger, std::move(ids), unmerged, tolerance ? *tolerance : drop->GetTolerance(),
                                          drop);
}

VOQPolyWatershedPathExtender::VOQPolyWatershedPathExtender(const VOQPolyBasinMergerOperator* merger,
                                                           std::vector<int> ids,
                                                           const VOQPolyWatershedSegmentationData_t& unmerged,
                                                           const VOQTolerance& tolerance,
                                                           const VOQPolyDropPathOnTerrainOperator* drop)
    : merger_(merger), ids_(std::move(ids)), unmerged_(unmerged), tolerance_(tolerance), drop_(drop),
      forest_(merger->ComputeForest(0.0)) {}

VOQPolyWatershedPathExtender::~VOQPolyWatershedPathExtender() = default;

HRESULT VOQPolyWatershedPathExtender::SetDepthThreshold(double threshold) {
  if (!(threshold >= 0.0)) return E_INVALIDARG;
  threshold_ = threshold;
  forest_ = merger_->ComputeForest(threshold);
  return S_OK;
}

HRESULT VOQPolyWatershedPathExtender::ExtendPath(VOQPolyDropPath& path) const {
  const VOQTinFlowModel& model = *drop_->GetFlowModel();
  std::vector<unsigned char> seen(forest_.size(), 0);
  while (!path.empty()) {
    // This reference points into path and may dangle once path grows, so spill takes its copy
    // before the push_back.
    const std::shared_ptr<const VOQPolyMeshElement>& end = path.back().bElement;
    if (!end || end->kind != VOQPolyMeshElement::Vertex) return S_OK;
    const auto sink = unmerged_.sinks.find(end->first);
    if (sink == unmerged_.sinks.end()) return S_OK;
    const int basin = sink->second;
    // A basin is spilled from once at most, which ends the loop when two basins spill into each
    // other.
    if (basin < 1 || basin >= static_cast<int>(forest_.size()) || forest_[basin].into == 0 || seen[basin]) return S_OK;
    seen[basin] = 1;
    const int to = forest_[basin].to;
    if (!model.IsVertexUsed(to)) return S_OK;
    VOQPolyDropSegment spill;
    spill.a = path.back().b;
    spill.aElement = end;
    const VOQTinFlowModel::Position& p = model.GetPosition(to);
    spill.b = VOQMathPoint(p.x, p.y, p.z);
    // Marking the landing vertex lets the next round continue from it even if the drop adds no
    // segments.
    spill.bElement = std::make_shared<const VOQPolyMeshElement>(VOQPolyMeshElement{VOQPolyMeshElement::Vertex, to, 0});
    path.push_back(std::move(spill));
    VOQPolyDropPath on;
    // On failure the segments appended so far stay in path.
    if (FAILED(drop_->ComputeDropPathFromVertex(to, on))) return E_FAIL;
    path.insert(path.end(), std::make_move_iterator(on.begin()), std::make_move_iterator(on.end()));
  }
  return S_OK;
}
