/*
 * Builds a generated view from the bottom up: the geometry, the element in view over it, then the
 * HLR view over that element.
 */
#include "VOQDftGenView.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQDftGenView, TypeOfClass_Implementation, VOQIDftGenView, "")

VOQDftGenView* VOQDftGenView::Create() {
  VOQDftViewGeometry_var geometry;
  geometry.Attach(VOQDftViewGeometry::Create());
  VOQDftElementInView_var element;
  if (geometry) element.Attach(VOQDftElementInView::Create(geometry.get()));
  VOQDftHlrView_var hlr;
  if (element) hlr.Attach(VOQDftHlrView::Create(element.get()));
  // Each step runs only if the one before it succeeded, so this single test covers all three
  // objects.
  if (!hlr) return nullptr;
  VOQDftGenView* view = new VOQDftGenView();
  if (!view) return nullptr;
  view->geometry_ = geometry;
  view->hlr_ = hlr;
  return view;
}

// On success the caller owns one reference; on failure the output is null.
HRESULT VOQDftGenView::GetHlrView(VOQIHlrView** hlr) {
  if (!hlr) return E_INVALIDARG;
  *hlr = nullptr;
  if (VOQFaultPoints::Hit("VOQIDftGenView::GetHlrView")) return E_FAIL;
  *hlr = hlr_.get();
  hlr_->AddRef();
  return S_OK;
}
