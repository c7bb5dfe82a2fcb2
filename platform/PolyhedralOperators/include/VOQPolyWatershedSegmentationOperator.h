#pragma once
// VOQPolyWatershedSegmentationOperator: the basins of a TIN, one per sink of its flow model
// (VOQTinFlowModel), with their passes, as VOQPolyWatershedSegmentationData_t.
//
// Creation: CreateInstance(mesh, tolerance); null for a null mesh (or when the fault point
// "VOQPolyWatershedSegmentationOperator::CreateInstance" is armed). The operator holds a
// counted reference on the mesh until it is deleted (by its creator, with delete).
// SetCallback(callback): optional progress and interruption (VOQPolyOperatorCallback; a
// counted reference is held), one step of five sub-steps per Run.
//
// Run(data) -> status, `data` replaced by the segmentation of the mesh's active triangles:
//   - basins 1..K, one per sink, numbered in ascending sink key; every used vertex belongs to
//     the basin of the sink it drains to (vertexBasins), every active triangle to the basin
//     of its lowest-key vertex (triangleBasins); a basin's triangles ascending;
//   - passes (VOQPolyWatershedPass_t): between two basins, the lowest edge joining their
//     vertices (level: the edge's higher end), with the length of triangle edges they share;
//     to the outside, the lowest boundary vertex of the basin;
//   - per basin: outlet = the vertex of its lowest pass, to a basin or to the outside,
//     the lower vertex number among equal levels (a basin without any pass: its highest
//     vertex); depth = z(outlet) - z(sink); relief = highest z of its triangles' vertices -
//     z(sink); area = plan area of its triangles; perimeter = 3-D length of the edges used
//     once by its triangles;
//   - sinks: sink vertex -> basin id; merges: empty.
//   This is the watershed by steepest descent on the TIN's vertices; the depth of a basin is
//   its spill depth, the first level of the depression hierarchy (Barnes, Callaghan and
//   Wickert 2020, "Computing water flow through complex landscapes, part 2: finding
//   hierarchies in depressions and morphological segmentations"; RichDEM as reference).
//   A mesh without active triangles gives an empty segmentation (S_OK).
// Results: S_OK; E_FAIL for a non-manifold edge (an edge of more than two active triangles),
// a corrupt triangle (VOQTinFlowModel::Build) or when the fault point
// "VOQPolyWatershedSegmentationOperator::Run" is armed; S_FALSE when the callback
// interrupted the run. On any result but S_OK `data` is left as it was.
// After a successful Run: GetMesh answers the mesh with one more reference (the caller
// releases it), GetFlowModel the model the basins were computed on (shared with the other
// operators made from this one); both null before.
// Cost: O(V + T) time, plus O(P log P) for the P basin pairs (about 0.4 s for 1 M vertices,
// 2.1 M triangles and 53,000 basins on one core, the flow model included); the flow model
// without stars (VOQTinFlowModel) plus about 12 bytes per triangle and 60 per pass while
// running; the data holds 4 bytes per vertex and 8 per triangle, about 170 bytes per basin and
// 40 per pass.
#include <memory>

#include "VOQPolyMeshReference.h"
#include "VOQPolyOperatorCallbackHolder.h"
#include "VOQTinFlowModel.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

struct VOQPolyWatershedSegmentationData_t;

class VOQPolyWatershedSegmentationOperator : public VOQPolyOperatorCallbackHolder {
 public:
  static VOQPolyWatershedSegmentationOperator* CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  virtual ~VOQPolyWatershedSegmentationOperator();
  VOQPolyWatershedSegmentationOperator(const VOQPolyWatershedSegmentationOperator&) = delete;
  VOQPolyWatershedSegmentationOperator& operator=(const VOQPolyWatershedSegmentationOperator&) = delete;

  HRESULT Run(VOQPolyWatershedSegmentationData_t& data);

  VOQIPolyMesh* GetMesh() const;
  std::shared_ptr<const VOQTinFlowModel> GetFlowModel() const { return model_; }
  const VOQTolerance& GetTolerance() const { return tolerance_; }

 private:
  VOQPolyWatershedSegmentationOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  std::shared_ptr<const VOQTinFlowModel> model_;
  bool ran_ = false;
};
