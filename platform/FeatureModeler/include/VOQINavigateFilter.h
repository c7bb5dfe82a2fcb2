#pragma once
// Whether the host's navigation (the tree and the selection by navigation) shows an object.
// An object without one is shown.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQINavigateFilter : public VOQBaseUnknown {
  VOQDeclareInterface(VOQINavigateFilter)
 public:
  virtual bool IsNavigable() = 0;
};
VOQDeclareHandle(VOQINavigateFilter);
