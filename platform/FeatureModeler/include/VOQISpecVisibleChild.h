#pragma once
// Whether a child of a feature shows when the feature shows.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQISpecVisibleChild : public VOQBaseUnknown {
  VOQDeclareInterface(VOQISpecVisibleChild)
 public:
  // `visibility`: 1 when the feature is shown, 0 when hidden. *status := 1 when the child
  // shows, 0 when it does not. E_FAIL for a null status.
  virtual HRESULT VisibilityChildStatus(int visibility, const VOQBaseUnknown* child, int* status) = 0;
};
VOQDeclareHandle(VOQISpecVisibleChild);
