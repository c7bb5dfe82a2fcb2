#pragma once
// The host's answer for visible children: a child shows exactly when its feature shows
// (*status := visibility, S_OK); E_FAIL for a null status.
#include "VOQISpecVisibleChild.h"

class VOQGmoSpecVisibleChildAdapter : public VOQISpecVisibleChild {
 public:
  HRESULT VisibilityChildStatus(int visibility, const VOQBaseUnknown* child, int* status) override;
};
