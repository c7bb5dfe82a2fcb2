#pragma once
// The hidden-line removal of a generated drawing view: what it made of the model.
#include "VOQBaseUnknown.h"
#include "VOQIDftElementInView.h"
#include "VOQVar.h"

class VOQIHlrView : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIHlrView)
 public:
  // What the hidden-line removal put in the view, counted for the caller; E_FAIL (null) when
  // there is nothing, also when the fault point "VOQIHlrView::GetElementInView" is armed;
  // E_INVALIDARG for a null output.
  virtual HRESULT GetElementInView(VOQIDftElementInView** element) = 0;
};
VOQDeclareHandle(VOQIHlrView);
