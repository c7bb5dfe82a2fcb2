/*
 * Gives the coordinates of one generated 2D point and access to the view geometry it belongs to.
 */
#include "VOQDftGeneratedPoint.h"

#include "VOQDftViewGeometry.h"

VOQImplementClass(VOQDftGeneratedPoint, TypeOfClass_Implementation, IDMPoint2D, "")

VOQDftGeneratedPoint* VOQDftGeneratedPoint::Create(const VOQMathPoint2D& point, VOQDftViewGeometry* parent) {
  return new VOQDftGeneratedPoint(point, parent);
}

HRESULT VOQDftGeneratedPoint::GetPointData(double xy[2]) {
  if (!xy) return E_INVALIDARG;
  xy[0] = point_.GetX();
  xy[1] = point_.GetY();
  return S_OK;
}

// Without a parent the output is null and the call fails; otherwise the caller must release the
// reference.
HRESULT VOQDftGeneratedPoint::GetParent(VOQBaseUnknown** parent) {
  if (!parent) return E_INVALIDARG;
  *parent = parent_;
  if (!parent_) return E_FAIL;
  parent_->AddRef();
  return S_OK;
}
