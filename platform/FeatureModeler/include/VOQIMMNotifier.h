#pragma once
// The notifier of the mechanical modeler: how a feature asks the host's visualisation to draw
// one of its objects again (its representation changed without a change of the model). Every
// feature answers it (the platform's VOQMMNotifierExt).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIMMNotifier : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMMNotifier)
 public:
  // Redraws `object` (the feature itself, one of its results, or null for the whole
  // feature). S_OK; E_FAIL when the fault point "VOQIMMNotifier::Redraw" is armed.
  virtual HRESULT Redraw(const VOQBaseUnknown* object) = 0;
};
VOQDeclareHandle(VOQIMMNotifier);
