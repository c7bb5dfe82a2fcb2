#pragma once
// VOQPolyLongestPathInBasinOper: the longest flow path of a basin: from the vertex whose water
// travels farthest before it reaches the basin's sink, down the flow model's successors to
// that sink.
//
// Creation: CreateInstance(mesh, tolerance, ids, segmentation, drop, working, extender) ->
// operator, or null when the drop operator is null or not prepared, or the fault point
// "VOQPolyLongestPathInBasinOper::CreateInstance" is armed.
//   - mesh: the drop mesh (that of the drop operator; kept for GetMesh, not held);
//   - ids: the working data's basin ids (copied; not otherwise read);
//   - segmentation: read only during the creation (may be null);
//   - drop: the drop path operator whose flow model the paths follow (borrowed);
//   - working: the working (merged, or unmerged at threshold 0) segmentation, whose sinks name
//     the basins (copied: its sink map);
//   - extender: with one (borrowed), a sink whose basin spills at the extender's threshold
//     flows on along the spill segment to the pass edge's far end (`to`), so that a merged
//     basin's paths run across the basins it merged; null: successors only.
// Deleted by its creator.
// Prepare(working) -> S_OK: takes the sink map of `working` (the one at creation when it is
// the same) and computes, once for every vertex, its flow distance: the 3-D length of its way
// down the successors (and spills) to where that way ends, memoised, O(V).
// GetLongestPath(sink, path, 0) -> status: `path` (replaced) runs from the vertex of greatest
// flow distance (the lower number among equals) among the vertices whose way ends where the
// way from `sink` ends, to that end: one segment per successor edge (its lower-numbered
// triangle) and per spill (triangle 0); empty when the basin is its sink alone. E_FAIL for a
// vertex that is no sink of the working data, or before Prepare; E_INVALIDARG for a third
// argument other than 0.
#include <memory>
#include <vector>

#include "VOQPolyDropSegment.h"
#include "VOQPolySortedMap.h"
#include "VOQTinFlowModel.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQIPolyMesh;
class VOQPolyDropPathOnTerrainOperator;
class VOQPolyWatershedPathExtender;
class VOQPolyWatershedSegmentationOperator;
struct VOQPolyWatershedSegmentationData_t;

class VOQPolyLongestPathInBasinOper {
 public:
  static VOQPolyLongestPathInBasinOper* CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance,
                                                       const std::vector<int>& ids,
                                                       const VOQPolyWatershedSegmentationOperator* segmentation,
                                                       const VOQPolyDropPathOnTerrainOperator* drop,
                                                       const VOQPolyWatershedSegmentationData_t& working,
                                                       const VOQPolyWatershedPathExtender* extender);
  virtual ~VOQPolyLongestPathInBasinOper();
  VOQPolyLongestPathInBasinOper(const VOQPolyLongestPathInBasinOper&) = delete;
  VOQPolyLongestPathInBasinOper& operator=(const VOQPolyLongestPathInBasinOper&) = delete;

  HRESULT Prepare(const VOQPolyWatershedSegmentationData_t& working);
  HRESULT GetLongestPath(int sinkVertex, VOQPolyDropPath& path, int option) const;
  const VOQIPolyMesh* GetMesh() const { return mesh_; }

 private:
  VOQPolyLongestPathInBasinOper(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance, const std::vector<int>& ids,
                                const VOQPolyDropPathOnTerrainOperator* drop,
                                const VOQPolyWatershedSegmentationData_t& working,
                                const VOQPolyWatershedPathExtender* extender);
  // The next vertex of v's way down (0 at its end), and whether the step is a spill.
  int Next(int v, bool& spill) const;

  const VOQIPolyMesh* mesh_;
  VOQTolerance tolerance_;
  std::vector<int> ids_;
  const VOQPolyDropPathOnTerrainOperator* drop_;
  const VOQPolyWatershedPathExtender* extender_;
  std::shared_ptr<const VOQTinFlowModel> model_;
  VOQPolySortedMap<int, int> sinks_;
  // After Prepare, by vertex number: the flow distance, the end of the way down, and (for an
  // end) the start of its longest path.
  std::vector<double> distance_;
  std::vector<int> end_;
  std::vector<int> farthest_;
  bool prepared_ = false;
};
