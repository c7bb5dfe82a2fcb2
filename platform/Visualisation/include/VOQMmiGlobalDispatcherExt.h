#pragma once
// The platform's global dispatcher: a data extension of every feature (late type
// "VOQSpecObject"). It keeps its listeners, in the order of their registration, and sends a
// warning to each of them when the host's visualisation (or a test) calls SendWarning.
//
// A listener is counted: a module that removes an object which listens to another must
// remove the listener from the dispatcher first.
#include <vector>

#include "VOQIMmiGlobalDispatcher.h"

class VOQMmiGlobalDispatcherExt : public VOQIMmiGlobalDispatcher {
  VOQDeclareClass
 public:
  // Also E_FAIL when the fault point "VOQIMmiGlobalDispatcher::AddGlobalListener" is armed.
  HRESULT AddGlobalListener(VOQIMmiGlobalListener* listener) override;
  HRESULT RemoveGlobalListener(VOQIMmiGlobalListener* listener) override;

  const std::vector<VOQIMmiGlobalListener_var>& GetListeners() const { return listeners_; }
  bool HasListener(const VOQIMmiGlobalListener* listener) const;
  // Sends `warning` to every listener, in registration order, whatever each answers; S_OK,
  // or E_FAIL when any listener answered a failure.
  HRESULT SendWarning(VOQMmrWarning& warning);

 private:
  std::vector<VOQIMmiGlobalListener_var> listeners_;
};
