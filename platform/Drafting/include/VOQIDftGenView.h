#pragma once
// A drawing view while the drafting generates it (VOQDftGenContext::GetObjects answers it).
#include "VOQBaseUnknown.h"
#include "VOQIHlrView.h"
#include "VOQVar.h"

class VOQIDftGenView : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftGenView)
 public:
  // The view's hidden-line removal, counted for the caller; E_FAIL (null) when there is
  // none, also when the fault point "VOQIDftGenView::GetHlrView" is armed; E_INVALIDARG for a
  // null output.
  virtual HRESULT GetHlrView(VOQIHlrView** hlr) = 0;
};
VOQDeclareHandle(VOQIDftGenView);
