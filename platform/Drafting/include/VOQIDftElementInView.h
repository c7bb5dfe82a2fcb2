#pragma once
// The part of a drawing view that the hidden-line removal of its generation made: its
// element holds the generated geometry (VOQIDftGenGeomAccess).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIDftElementInView : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIDftElementInView)
 public:
  // The element, counted for the caller; E_FAIL (null) when there is none, also when the
  // fault point "VOQIDftElementInView::GetElement" is armed; E_INVALIDARG for a null output.
  virtual HRESULT GetElement(VOQBaseUnknown** element) = 0;
};
VOQDeclareHandle(VOQIDftElementInView);
