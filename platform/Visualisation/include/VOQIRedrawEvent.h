#pragma once
// Redraw requests: an object asks the host's visualisation to show it again (its
// representation changed without a change of the model). Every feature answers it (the
// platform's VOQRedrawEventExt).
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIRedrawEvent : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIRedrawEvent)
 public:
  virtual void Redraw() = 0;
};
VOQDeclareHandle(VOQIRedrawEvent);
