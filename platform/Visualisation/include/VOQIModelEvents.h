#pragma once
// The model events of an object: how the notifications that concern one object of the model
// reach the objects that follow it. Every feature and every part document answers it (the
// platform's VOQExtIModelEvents); a module may give a late type its own implementation.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIModelEvents : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIModelEvents)
 public:
  // Connects this object to `object`: the notifications dispatched for this object are sent
  // on to `object` as well. Connecting twice to the same object keeps one connection.
  // E_FAIL for a null object.
  virtual HRESULT ConnectTo(VOQBaseUnknown* object) = 0;
};
VOQDeclareHandle(VOQIModelEvents);
