/*
 * Keeps a 3D camera and the representations it shows. The list may change only during a
 * modification, which modifying_ counts, so nested modifications must each be ended. The viewpoint
 * holds one reference to each listed representation and releases it on removal or in the
 * destructor.
 */
#include "VOQ3DViewpoint.h"

#include <algorithm>
#include <cmath>

VOQImplementClass(VOQ3DViewpoint, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQ3DViewpoint::VOQ3DViewpoint(const VOQMathPoint& eye, const VOQMathVector& sight, const VOQMathVector& up,
                               float focus, float depth, int projectionType, float angle)
    : eye_(eye), sight_(sight), up_(up), focus_(focus), depth_(depth), projection_(projectionType), angle_(angle) {}

VOQ3DViewpoint::~VOQ3DViewpoint() {
  for (VOQ3DRep* rep : reps_) rep->Release();
}

HRESULT VOQ3DViewpoint::SetZoom(float zoom) {
  // Zero, negative, infinite and NaN zooms are refused, and the old value stays.
  if (!std::isfinite(zoom) || !(zoom > 0.0f)) return E_INVALIDARG;
  zoom_ = zoom;
  return S_OK;
}

HRESULT VOQ3DViewpoint::EndModification() {
  if (modifying_ == 0) return E_UNEXPECTED;
  --modifying_;
  return S_OK;
}

HRESULT VOQ3DViewpoint::AddRep(VOQ3DRep* rep) {
  if (!rep) return E_INVALIDARG;
  if (!IsModifying()) return E_UNEXPECTED;
  // A duplicate is neither listed nor counted again.
  if (std::find(reps_.begin(), reps_.end(), rep) != reps_.end()) return S_FALSE;
  rep->AddRef();
  reps_.push_back(rep);
  return S_OK;
}

HRESULT VOQ3DViewpoint::RemoveRep(VOQ3DRep* rep) {
  if (!IsModifying()) return E_UNEXPECTED;
  auto it = std::find(reps_.begin(), reps_.end(), rep);
  if (it == reps_.end()) return S_FALSE;
  reps_.erase(it);
  rep->Release();
  return S_OK;
}
