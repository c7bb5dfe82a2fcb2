#pragma once
// The platform's notifier: a data extension of every feature (late type "VOQSpecObject").
// The stand-in has no viewer to refresh: it records the objects it was asked to redraw, in
// order, so that tests can read them. The objects are plain pointers, compared and never
// called through.
#include <vector>

#include "VOQIMMNotifier.h"

class VOQMMNotifierExt : public VOQIMMNotifier {
  VOQDeclareClass
 public:
  HRESULT Redraw(const VOQBaseUnknown* object) override;

  // The objects of the redraws asked since the extension was made (it lives as long as the
  // feature keeps it), null entries included.
  const std::vector<const VOQBaseUnknown*>& GetRedrawnObjects() const { return redrawn_; }

 private:
  std::vector<const VOQBaseUnknown*> redrawn_;
};
