#pragma once
// VOQPolyDropPathOnTerrainOperator: the path of a drop of water down a TIN, by exact steepest
// descent on its faces, edges and vertices, ending at a sink of the flow model
// (VOQTinFlowModel) so that drops end where the segmentation's basins gather their water.
//
// Creation: CreateInstance(mesh, tolerance, data, dropMesh) -> operator, or null for a null
// mesh (or when the fault point "VOQPolyDropPathOnTerrainOperator::CreateInstance" is armed).
// dropMesh receives the mesh the drops run on: `mesh` itself, borrowed (the operator holds a
// counted reference until it is deleted; the caller takes none). `data` is the segmentation
// (unmerged or merged) of that mesh whose sinks the drops end in; only its sinks are kept.
// Deleted by its creator.
// Preparation, in this order, before any drop:
//   InitFlowModel(0) builds the flow model of the mesh with its stars: E_FAIL for a mesh
//     without active triangle, a non-manifold edge or a corrupt triangle, and when a sink of
//     `data` is no sink of the model (data of another mesh); E_INVALIDARG for an option other
//     than 0.
//   InitFaceDirections() computes the descent of every face: E_FAIL before InitFlowModel.
// ComputeDropPath(q, t, 1, path) -> status: the drop from point q lying on triangle t (the
// third argument, the mode, is 1: down to a sink, the one mode), written into `path`
// (replaced). The path follows VOQTinDropTracer: inside a face along its steepest descent to
// the edge it leaves by; across an edge when the next face descends away from it; along an
// edge (a channel) to its lower end when both faces descend onto it; from a vertex, the
// steepest of its descending face wedges and downhill edges; flats by the flow model's keys;
// it ends at a sink (a drop at a sink has no segment). z never increases along the path. Each
// segment names the vertex or edge its ends lie on (null inside a face) and its triangle
// (VOQPolyDropSegment). q's z is not read: the path starts on the terrain at q's plan position.
// Errors: E_INVALIDARG, path untouched, for mode other than 1, t not an active triangle, q not
// finite or farther (in plan) than the tolerance's computation length from triangle t; E_FAIL
// before the preparation, or when the path would pass 4 (V + T) segments.
// Cost: preparation O(V + T) (the flow model with stars, VOQTinFlowModel, plus 24 bytes per
// triangle); a drop O(k s) for k segments and vertices of s triangles around them.
#include <memory>

#include "VOQPolyDropSegment.h"
#include "VOQPolyMeshReference.h"
#include "VOQPolySortedMap.h"
#include "VOQTinFlowModel.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQTinDropTracer;
struct VOQPolyWatershedSegmentationData_t;

class VOQPolyDropPathOnTerrainOperator {
 public:
  static VOQPolyDropPathOnTerrainOperator* CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance,
                                                          const VOQPolyWatershedSegmentationData_t& data,
                                                          VOQIPolyMesh*& dropMesh);
  virtual ~VOQPolyDropPathOnTerrainOperator();
  VOQPolyDropPathOnTerrainOperator(const VOQPolyDropPathOnTerrainOperator&) = delete;
  VOQPolyDropPathOnTerrainOperator& operator=(const VOQPolyDropPathOnTerrainOperator&) = delete;

  HRESULT InitFlowModel(int options);
  HRESULT InitFaceDirections();
  HRESULT ComputeDropPath(const VOQMathPoint& q, int triangle, int mode, VOQPolyDropPath& path) const;
  // The drop from vertex v of the mesh (as from a point at v): the extenders start drops
  // where a filled basin spills. E_INVALIDARG for a vertex no active triangle has.
  HRESULT ComputeDropPathFromVertex(int vertex, VOQPolyDropPath& path) const;

  // After the preparation; null before.
  std::shared_ptr<const VOQTinFlowModel> GetFlowModel() const { return model_; }
  const VOQIPolyMesh* GetMesh() const { return mesh_.Get(); }
  const VOQTolerance& GetTolerance() const { return tolerance_; }
  // The lowest-numbered active triangle having the edge (a, b), or 0 (after InitFlowModel).
  int GetEdgeTriangle(int a, int b) const;

 private:
  VOQPolyDropPathOnTerrainOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance,
                                   const VOQPolyWatershedSegmentationData_t& data);
  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  VOQPolySortedMap<int, int> sinks_;  // of the data: sink vertex -> basin id
  std::shared_ptr<const VOQTinFlowModel> model_;
  std::unique_ptr<VOQTinDropTracer> tracer_;
};
