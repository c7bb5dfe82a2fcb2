#pragma once
// The host's event subscriber: the base of objects that modules make themselves and that may
// hear events of other objects. The stand-in sends no events; the class gives such objects
// their place in the object model: an object of a subclass answers the interfaces its own
// class implements, then the ties registered for its class (VOQBaseUnknown::QueryInterface).
#include "VOQBaseUnknown.h"

class VOQEventSubscriber : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  VOQEventSubscriber() = default;
  ~VOQEventSubscriber() override = default;
};
