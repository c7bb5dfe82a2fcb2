#pragma once
// VOQPolyWatershedPathExtender: carries a water path on across the basins that a depth
// threshold fills: a drop that ends at the sink of a basin merged away at that threshold
// fills it, spills over its pass and runs on down the next basin, until it ends at a sink
// that does not spill.
//
// Creation: CreateInstance(merger, segmentation, ids, unmerged, tolerance, drop) -> extender,
// or null when the merger or the drop operator is null, the drop operator is not prepared, the
// segmentation operator (may be null) was run on another state of the mesh than the drop
// operator's, or the fault point "VOQPolyWatershedPathExtender::CreateInstance" is armed.
//   - merger: the basin merger of the unmerged basins (borrowed: it must outlive the
//     extender); the spills come from its forest (VOQPolyBasinMergerOperator::ComputeForest);
//   - segmentation: read only during the creation, for the mesh state it ran on;
//   - ids: the ids of the merged basins the paths may end in, handed over and kept
//     (GetBasinIds); the forest names the basins, so they are not otherwise read;
//   - unmerged: the unmerged segmentation (copied): which basin each sink ends;
//   - tolerance: copied (null: the drop operator's);
//   - drop: the drop path operator that runs the drops on from the spill points (borrowed).
// Deleted by its creator.
// SetDepthThreshold(t): the depth threshold, millimetres (0 until set: nothing spills):
// S_OK; E_INVALIDARG for t negative or NaN (the threshold kept).
// ExtendPath(path) -> status: while the path's last point is the sink of an unmerged basin
// that spills at t (VOQPolyWatershedMerge_t::into non-zero), appends the spill segment from
// that sink straight to the pass edge's end on the other side (`to`; triangle 0), then the
// drop from there (VOQPolyDropPathOnTerrainOperator::ComputeDropPathFromVertex). z never rises
// except along spill segments. A path that does not end at such a sink, or is empty, is left
// as it was; a basin met twice (a drop that does not follow the forest) ends the extension.
// S_OK; E_FAIL when a drop fails (the path then holds what was appended before).
// Cost: per spill, one drop (VOQPolyDropPathOnTerrainOperator); setting the threshold runs the
// merger's forest, O(P a(K)).
#include <vector>

#include "VOQPolyDropSegment.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQPolyBasinMergerOperator;
class VOQPolyDropPathOnTerrainOperator;
class VOQPolyWatershedSegmentationOperator;

class VOQPolyWatershedPathExtender {
 public:
  static VOQPolyWatershedPathExtender* CreateInstance(const VOQPolyBasinMergerOperator* merger,
                                                      const VOQPolyWatershedSegmentationOperator* segmentation,
                                                      std::vector<int> ids,
                                                      const VOQPolyWatershedSegmentationData_t& unmerged,
                                                      const VOQTolerance* tolerance,
                                                      const VOQPolyDropPathOnTerrainOperator* drop);
  virtual ~VOQPolyWatershedPathExtender();
  VOQPolyWatershedPathExtender(const VOQPolyWatershedPathExtender&) = delete;
  VOQPolyWatershedPathExtender& operator=(const VOQPolyWatershedPathExtender&) = delete;

  HRESULT SetDepthThreshold(double threshold);
  HRESULT ExtendPath(VOQPolyDropPath& path) const;

  double GetDepthThreshold() const { return threshold_; }
  // The forest at the threshold, by unmerged basin id (index 0 unused).
  const std::vector<VOQPolyWatershedMerge_t>& GetForest() const { return forest_; }
  const VOQPolyWatershedSegmentationData_t& GetUnmergedData() const { return unmerged_; }
  const VOQPolyBasinMergerOperator* GetMerger() const { return merger_; }
  const VOQPolyDropPathOnTerrainOperator* GetDropOperator() const { return drop_; }
  const std::vector<int>& GetBasinIds() const { return ids_; }
  const VOQTolerance& GetTolerance() const { return tolerance_; }

 private:
  VOQPolyWatershedPathExtender(const VOQPolyBasinMergerOperator* merger, std::vector<int> ids,
                               const VOQPolyWatershedSegmentationData_t& unmerged, const VOQTolerance& tolerance,
                               const VOQPolyDropPathOnTerrainOperator* drop);
  const VOQPolyBasinMergerOperator* merger_;
  std::vector<int> ids_;
  VOQPolyWatershedSegmentationData_t unmerged_;
  VOQTolerance tolerance_;
  const VOQPolyDropPathOnTerrainOperator* drop_;
  double threshold_ = 0.0;
  std::vector<VOQPolyWatershedMerge_t> forest_;
};
