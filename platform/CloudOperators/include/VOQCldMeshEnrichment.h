#pragma once
// The mesh-enrichment operator of the cloud modeler: densifies a terrain mesh with the points
// of a cloud, on the kernel VOQMeshEnricher.
//
// Inputs (copied when set; the operator keeps no pointer to them):
//   - SetPolygonSeed: the mesh (T_Mesh, from VOQCldPolygonServices::CreateBasicMesh);
//   - SetBodyToMerge: the points (T_Cloud, from VOQCldPolygonServices::CreateBasicCloud),
//     prepared (VOQCldBasicCloud::Prepare);
//   - SetProjectionMode: mode 0 projects along the mesh normals (points are located
//     vertically, measured along the normal of the face they fall on); mode 1 along a
//     direction (located in the plane normal to it, measured along it). The default is mode 0.
// Options (data members): Tolerance, the plan distance in millimetres under which a point is
// taken as the mesh vertex it falls on (default 0.001); Threshold, the distance in
// millimetres beyond which a point is left out, negative for none (default -1).
//
// GetResult runs the enrichment once (later calls answer the same result) and hands over
// the enriched mesh: each point, in cloud order, is located on the mesh; a point outside the
// mesh, beyond the threshold, or within the tolerance of a vertex is not inserted; every
// other point becomes a vertex with the point's own coordinates, splitting the triangle or
// the edge it falls on, and edge flips restore the Delaunay triangulation in the working
// plan around it without folding any triangle (exact predicates). The seed's vertices come
// first with their numbers (those no triangle uses included), the inserted points after
// them in cloud order. Arrays: xyz holds 3 floats per vertex (x, y, z, millimetres, rounded
// to single precision, the host's exchange format); vertices holds 3 vertex numbers (from
// 1) per triangle, turning as the seed's triangles. Both are new[] arrays that the caller
// frees with delete[].
//
// Errors: SetPolygonSeed and SetBodyToMerge answer E_INVALIDARG for null (and an unprepared
// cloud); SetProjectionMode answers E_INVALIDARG (mode unchanged) for a mode other than 0
// or 1, and in mode 1 for a null, zero or non-finite direction. GetResult answers E_FAIL with
// counts 0 and null arrays when the seed or the cloud is missing, when the seed is not a
// mesh the kernel takes (triangles turning both ways or flat in plan, an edge shared by
// more than two triangles), when Tolerance or Threshold is not finite or Tolerance is
// negative, or when the fault point "VOQCldMeshEnrichment::GetResult" is armed;
// E_OUTOFMEMORY when memory is exhausted.
//
// Cost: that of VOQMeshEnricher (measured figures there), O(V + T) set-up then expected O(1)
// per point for evenly spread points, plus O(V + T + n) to copy the inputs in and the result
// out; O(V + T + n) memory.
#include <vector>

#include "VOQCldBasicCloud.h"
#include "VOQCldBasicMesh.h"
#include "VOQEditableMesh.h"
#include "VOQMathVector.h"
#include "VOQMeshEnricher.h"
#include "VOQTypes.h"

class VOQCldMeshEnrichment {
 public:
  using T_Mesh = VOQCldBasicMesh;
  using T_Cloud = VOQCldBasicCloud;

  VOQCldMeshEnrichment();
  ~VOQCldMeshEnrichment();
  VOQCldMeshEnrichment(const VOQCldMeshEnrichment&) = delete;
  VOQCldMeshEnrichment& operator=(const VOQCldMeshEnrichment&) = delete;

  double Tolerance = 1e-3;
  double Threshold = -1.0;

  HRESULT SetPolygonSeed(const T_Mesh* seed);
  HRESULT SetBodyToMerge(const T_Cloud* cloud);
  HRESULT SetProjectionMode(int mode, const VOQMathVector* direction);
  HRESULT GetResult(int& nbPoints, float*& xyz, int& nbTriangles, int*& vertices);

  // After GetResult: what became of each point of the cloud, in cloud order (empty before).
  const std::vector<VOQMeshEnricher::PointResult>& GetPointResults() const { return report_; }
  int GetNbInsertedPoints() const { return inserted_; }

 private:
  HRESULT Run();

  VOQEditableMesh seed_;
  bool hasSeed_ = false;
  std::vector<VOQMeshEnricher::Point> cloud_;
  bool hasCloud_ = false;
  int mode_ = 0;
  VOQMeshEnricher::Point direction_{0.0, 0.0, 1.0};

  bool ran_ = false;
  HRESULT status_ = E_FAIL;
  VOQEditableMesh result_;
  std::vector<VOQMeshEnricher::PointResult> report_;
  int inserted_ = 0;
};
