#pragma once
// VOQPolyFlatAreaTilter: heights of a TIN with its flats tilted towards their exits, so that
// water finds a way across every flat: a vertex of a flat rises by one step per hop of its flat
// distance (VOQTinFlowModel: hops to the nearest exit, or to the lowest-numbered vertex of a
// flat without exit).
//
// Creation: CreateInstance(mesh, tolerance) -> operator, or null for a null mesh (or when the
// fault point "VOQPolyFlatAreaTilter::CreateInstance" is armed). A counted reference on the
// mesh is held; the mesh is never written: the tilted heights are read from the operator (the
// flow model resolves flats the same way, so the other watershed operators need no tilting).
// Deleted by its creator.
// Run() -> S_OK; E_FAIL for a mesh the flow model refuses (a non-manifold edge, a corrupt
// triangle) or when the fault point "VOQPolyFlatAreaTilter::Run" is armed (results of an
// earlier run kept).
// Results, after a successful Run:
//   GetStep(): the step, millimetres: d / (2 (D + 1)) for d the smallest non-zero difference
//     between two heights of the mesh's used vertices (the tolerance's resolution when all are
//     equal) and D the largest flat distance, so that a flat rises by less than d / 2 and no
//     strict order of heights is ever reversed (only the rounding of a height far larger than
//     the step can leave two tilted heights equal);
//   GetHeight(v, z) -> S_OK and z = z(v) + step x flat distance(v); E_INVALIDARG for a vertex
//     no active triangle has; E_FAIL before Run;
//   GetNbTiltedVertices(): the vertices that rose (flat distance > 0).
// Cost: O(V + T) for the flow model, O(V log V) to order the heights; 8 bytes per vertex kept.
#include <vector>

#include "VOQPolyMeshReference.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQPolyFlatAreaTilter {
 public:
  static VOQPolyFlatAreaTilter* CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  virtual ~VOQPolyFlatAreaTilter();
  VOQPolyFlatAreaTilter(const VOQPolyFlatAreaTilter&) = delete;
  VOQPolyFlatAreaTilter& operator=(const VOQPolyFlatAreaTilter&) = delete;

  HRESULT Run();
  double GetStep() const { return step_; }
  HRESULT GetHeight(int vertex, double& z) const;
  int GetNbTiltedVertices() const { return tilted_; }

 private:
  VOQPolyFlatAreaTilter(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  std::vector<double> heights_;  // index: vertex number; NaN for unused vertices
  double step_ = 0.0;
  int tilted_ = 0;
  bool ran_ = false;
};
