#pragma once
// A global listener: an object that hears the warnings of another object's global dispatcher
// (VOQIMmiGlobalDispatcher). The platform implements none; modules register listeners for
// their own late types.
#include "VOQBaseUnknown.h"
#include "VOQMmrWarning.h"
#include "VOQVar.h"

class VOQIMmiGlobalListener : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIMmiGlobalListener)
 public:
  // Hears one warning; what the result means is the listener's.
  virtual HRESULT OnWarning(VOQMmrWarning* warning) = 0;
};
VOQDeclareHandle(VOQIMmiGlobalListener);
