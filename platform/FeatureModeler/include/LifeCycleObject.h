#pragma once
// The life cycle of a feature: what the host runs when the user deletes it. The platform's
// behaviour is VOQMfLifeCycleObjectAdapter's; modules register their own over it.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class LifeCycleObject : public VOQBaseUnknown {
  VOQDeclareInterface(LifeCycleObject)
 public:
  // Deletes the object; `flag` is the host's (0 for a deletion by the user).
  virtual void remove(int flag) = 0;
};
VOQDeclareHandle(LifeCycleObject);
