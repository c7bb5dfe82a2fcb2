/*
 * Hands out the geometry that hidden-line removal left in a view, or E_FAIL when there is none.
 */
#include "VOQDftElementInView.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQDftElementInView, TypeOfClass_Implementation, VOQIDftElementInView, "")

VOQDftElementInView* VOQDftElementInView::Create(VOQDftViewGeometry* geometry) {
  return new VOQDftElementInView(geometry);
}

HRESULT VOQDftElementInView::GetElement(VOQBaseUnknown** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  if (!geometry_ || VOQFaultPoints::Hit("VOQIDftElementInView::GetElement")) return E_FAIL;
  *element = geometry_.get();
  // This reference belongs to the caller, who releases it.
  geometry_->AddRef();
  return S_OK;
}
