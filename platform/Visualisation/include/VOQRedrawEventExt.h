#pragma once
// The platform's redraw requests: a data extension of every feature (late type
// "VOQSpecObject"). The stand-in has no viewer to refresh: it counts the requests so that
// tests can read them.
#include "VOQIRedrawEvent.h"

class VOQRedrawEventExt : public VOQIRedrawEvent {
  VOQDeclareClass
 public:
  void Redraw() override { ++redraws_; }
  // Requests since the extension was made (it lives as long as the object keeps it).
  int GetRedrawCount() const { return redraws_; }

 private:
  int redraws_ = 0;
};
