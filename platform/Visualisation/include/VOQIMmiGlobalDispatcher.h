#pragma once
// The global dispatcher of an object: it sends the object's visualisation warnings (show,
// hide ...) to the global listeners registered with it. Every feature answers it (the
// platform's VOQMmiGlobalDispatcherExt).
#include "VOQBaseUnknown.h"
#include "VOQIMmiGlobalListener.h"
#include "VOQVar.h"

class VOQIMmiGlobalDispatcher : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMmiGlobalDispatcher)
 public:
  // Registers `listener` (a reference is kept until it is removed or the object releases its
  // extensions). A listener registered twice is kept once. E_FAIL for null.
  virtual HRESULT AddGlobalListener(VOQIMmiGlobalListener* listener) = 0;
  // E_FAIL when `listener` is not registered.
  virtual HRESULT RemoveGlobalListener(VOQIMmiGlobalListener* listener) = 0;
};
VOQDeclareHandle(VOQIMmiGlobalDispatcher);
