#pragma once
// VOQPolySteepestSlopeOperator: the direction of steepest descent of every triangle of a mesh.
//
// Creation: CreateInstance(mesh, tolerance); null for a null mesh (or when the fault point
// "VOQPolySteepestSlopeOperator::CreateInstance" is armed). A counted reference on the mesh
// is held until the operator is deleted (by its creator). SetCallback: optional progress and
// interruption (a counted reference), one step of one sub-step per Run.
// Run() -> S_OK; S_FALSE when interrupted (the results of an earlier Run kept); E_FAIL when
// the fault point "VOQPolySteepestSlopeOperator::Run" is armed. It reads every triangle of
// the mesh, active or not, so that its answers follow the mesh's numbering.
// GetSteepestSlope(t, v) -> status, for triangle t (1 to the mesh's count at Run):
//   - S_OK and v = the unit 3-D vector along which the triangle's plane descends fastest:
//     (-gx, -gy, -(gx^2 + gy^2)) / norm for the plane's gradient (gx, gy), so that
//     |vz| / |(vx, vy)| is the slope (rise over run);
//   - S_OK and v = (0, 0, 0) for a horizontal triangle (its three z equal);
//   - E_FAIL, v untouched, for a triangle vertical or degenerate in plan: its height in plan
//     (twice its plan area over its longest plan edge) at most the tolerance's resolution;
//   - E_INVALIDARG for t out of range, E_FAIL before a successful Run; v untouched.
// Cost: O(T) time, 25 bytes per triangle.
#include <vector>

#include "VOQPolyMeshReference.h"
#include "VOQPolyOperatorCallbackHolder.h"
#include "VOQTolerance.h"
#include "VOQTypes.h"


class VOQPolySteepestSlopeOperator : public VOQPolyOperatorCallbackHolder {
 public:
  static VOQPolySteepestSlopeOperator* CreateInstance(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  virtual ~VOQPolySteepestSlopeOperator();
  VOQPolySteepestSlopeOperator(const VOQPolySteepestSlopeOperator&) = delete;
  VOQPolySteepestSlopeOperator& operator=(const VOQPolySteepestSlopeOperator&) = delete;

  HRESULT Run();
  HRESULT GetSteepestSlope(int triangle, double vector[3]) const;

 private:
  VOQPolySteepestSlopeOperator(const VOQIPolyMesh* mesh, const VOQTolerance& tolerance);
  struct Slope {
    double v[3];
    bool valid;
  };
  VOQPolyMeshReference mesh_;
  VOQTolerance tolerance_;
  std::vector<Slope> slopes_;                    // index t - 1
  bool ran_ = false;
};
