#pragma once
// VOQPolyWatershedContributionsOperator: catchments on a TIN, the part of the terrain that
// drains to a triangle or to a polyline, by the flow model (VOQTinFlowModel).
//
// Upstream: vertex u is upstream of v when v lies on u's way down the successors. A triangle
// drains where its lowest-key vertex drains (VOQTinFlowModel::GetLowestVertex).
// Catchment meshes are new VOQCldPolyMesh (one reference, the caller's): the catchment's
// triangles in ascending terrain number, their vertices renumbered from 1 in order of first
// use, each carrying its terrain vertex number as identifier (VOQCldPointTable::Point::id).
//
// For triangles: CreateInstance2(mesh, segmentation, data) -> operator, or null for a null
// mesh (or the fault point "VOQPolyWatershedContributionsOperator::CreateInstance2"). The
// operator holds a counted reference on the mesh; it takes the segmentation operator's flow
// model when that operator has run on the mesh as it is (else it builds its own at Run), and
// copies the triangle basins of `data` (the segmentation whose basin ids the counts use).
// Run() -> S_OK, after which the queries answer; throws VOQError when the flow model refuses
// the mesh (a non-manifold edge, a corrupt triangle).
// GetContribution(t, catchment, counts) -> status: the triangles whose lowest vertex is
// upstream of, or is, triangle t's lowest vertex; counts := basin id (of `data`) -> number of
// those triangles (replaced). E_INVALIDARG for t not an active triangle, E_FAIL before Run;
// outputs untouched on failure.
//
// For polylines: CreateInstanceForPolyline(mesh, tolerance) -> operator, or null for a null
// mesh (or the fault point "VOQPolyWatershedContributionsOperator::CreateInstanceForPolyline").
// It keeps nothing of one polyline for the next (but the point set of the last one): any
// polyline may be asked of any operator made on the mesh. Run is optional: the first query
// prepares the model (with its stars, for the drops) and a plan grid.
// GetContribution(polyline, catchment, drops, counts) -> status, for a polyline of n >= 1
// points (model millimetres; z not read):
//   - catchment: the triangles whose closed plan the polyline meets (a single point: the
//     triangles holding it), and every triangle whose lowest vertex is upstream of one of
//     their lowest vertices;
//   - drops (replaced): the drop (VOQPolyDropPathOnTerrainOperator) from each point of the
//     polyline that lies on the terrain, in polyline order;
//   - counts (when not null, replaced): basin -> triangles of the catchment, the basins
//     numbered 1..K in ascending sink key as the segmentation numbers them;
//   - the point set (GetPointSet) becomes the polyline's points that lie on the terrain, each
//     at the terrain's z.
//   S_OK; S_FALSE with catchment null when the polyline meets no triangle; E_INVALIDARG for a
//   polyline without points or with a point not finite; E_FAIL when the mesh is refused. On
//   failure the outputs and the point set are untouched.
// Cost: Run O(V + T) (the flow model, plus 8 bytes per vertex and 4 per triangle for the
// upstream links and the triangles by lowest vertex); a catchment O(its size, plus the grid
// cells along the polyline); the polyline kind also holds the stars and a plan grid (about 12
// bytes per triangle).
#include <map>
#include <memory>
#include <vector>

#include "VOQMathSetOfPoints.h"
#include "VOQPolyDropSegment.h"
#include "VOQPolyMeshReference.h"
#include "VOQTinFlowModel.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQPolyWatershedSegmentationOperator;
class VOQTinDropTracer;
class VOQTinPlanGrid;
struct VOQPolyWatershedSegmentationData_t;

class VOQPolyWatershedContributionsOperator {
 public:
  static VOQPolyWatershedContributionsOperator* CreateInstance2(const VOQIPolyMesh* mesh,
                                                                const VOQPolyWatershedSegmentationOperator* segmentation,
                                                                const VOQPolyWatershedSegmentationData_t& data);
  static VOQPolyWatershedContributionsOperator* CreateInstanceForPolyline(const VOQIPolyMesh* mesh,
                                                                          const VOQTolerance& tolerance);
  virtual ~VOQPolyWatershedContributionsOperator();
  VOQPolyWatershedContributionsOperator(const VOQPolyWatershedContributionsOperator&) = delete;
  VOQPolyWatershedContributionsOperator& operator=(const VOQPolyWatershedContributionsOperator&) = delete;

  HRESULT Run();
  HRESULT GetContribution(int triangle, VOQIPolyMesh*& catchment, std::map<int, int>& counts) const;
  HRESULT GetContribution(const VOQMathSetOfPoints& polyline, VOQIPolyMesh*& catchment,
                          std::vector<VOQPolyDropPath>& drops, std::map<int, int>* counts);
  HRESULT GetPointSet(VOQMathSetOfPoints& points) const;

  // After Run (or a first polyline query); null before.
  std::shared_ptr<const VOQTinFlowModel> GetFlowModel() const { return model_; }
  // The active triangle with corners a, b and c (any order), or 0.
  int FindTriangle(int a, int b, int c) const;

 private:
  VOQPolyWatershedContributionsOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance, bool polyline);
  HRESULT Prepare();
  // The triangles, ascending, whose lowest vertex is upstream of (or is) one of the seeds.
  std::vector<int> Upstream(const std::vector<int>& seeds) const;
  void Count(const std::vector<int>& triangles, std::map<int, int>& counts) const;

  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  bool polyline_;
  std::shared_ptr<const VOQTinFlowModel> model_;
  std::vector<int> basinOfTriangle_;                  // empty: basins from the model's sinks
  std::vector<int> childFirst_, children_;            // vertices whose successor is v
  std::vector<int> lowestFirst_, byLowest_;           // triangles whose lowest vertex is v
  std::unique_ptr<VOQTinDropTracer> tracer_;          // polylines only
  std::unique_ptr<VOQTinPlanGrid> grid_;              // polylines only
  VOQMathSetOfPoints points_;
  bool prepared_ = false;
};
