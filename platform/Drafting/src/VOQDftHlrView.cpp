/*
 * Gives access to the element in view that an HLR view was created over, with a reference the
 * caller must release.
 */
#include "VOQDftHlrView.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQDftHlrView, TypeOfClass_Implementation, VOQIHlrView, "")

VOQDftHlrView* VOQDftHlrView::Create(VOQDftElementInView* element) { return new VOQDftHlrView(element); }

HRESULT VOQDftHlrView::GetElementInView(VOQIDftElementInView** element) {
  if (!element) return E_INVALIDARG;
  *element = nullptr;
  if (!element_ || VOQFaultPoints::Hit("VOQIHlrView::GetElementInView")) return E_FAIL;
  *element = element_.get();
  element_->AddRef();
  return S_OK;
}
