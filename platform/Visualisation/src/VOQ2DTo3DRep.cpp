/*
 * Places one 2D representation in 3D space by an origin and two vectors. CreateRep returns null
 * unless the child is 2D and the placement values are finite.
 */
#include "VOQ2DTo3DRep.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQ2DTo3DRep, TypeOfClass_Implementation, VOQ3DRep, "")

VOQ2DTo3DRep* VOQ2DTo3DRep::CreateRep(VOQRep* rep, const VOQMathPoint& origin, const VOQMathVector& u,
                                      const VOQMathVector& v, int mode) {
  if (!rep || rep->GetDimension() != 2) return nullptr;
  if (!origin.IsFinite() || !u.IsFinite() || !v.IsFinite()) return nullptr;
  if (VOQFaultPoints::Hit("VOQ2DTo3DRep::CreateRep")) return nullptr;
  auto* placement = new VOQ2DTo3DRep(origin, u, v, mode);
  if (!placement) return nullptr;
  // The placement takes over this reference; the caller keeps its own.
  rep->AddRef();
  placement->AppendChild(*rep);
  return placement;
}

HRESULT VOQ2DTo3DRep::TakeContent(VOQRep& from) {
  const HRESULT hr = VOQ3DRep::TakeContent(from);
  if (FAILED(hr)) return hr;
  // The cast needs the source to be a VOQ2DTo3DRep as well.
  auto& other = static_cast<VOQ2DTo3DRep&>(from);
  origin_ = other.origin_;
  u_ = other.u_;
  v_ = other.v_;
  mode_ = other.mode_;
  return hr;
}
