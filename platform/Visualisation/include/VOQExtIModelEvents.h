#pragma once
// The platform's model events: a data extension of every feature (late type "VOQSpecObject")
// and of every part document ("VOQDocument"), and the base of the model-events extensions
// that modules register for their own late types.
//
// The stand-in dispatches nothing: it keeps the connections so that tests can read them.
// Connections are plain pointers, compared and never called through: an object may go
// while others are still connected to it.
#include <vector>

#include "VOQIModelEvents.h"

class VOQExtIModelEvents : public VOQIModelEvents {
  VOQDeclareClass
 public:
  // E_FAIL for null, or when the fault point "VOQIModelEvents::ConnectTo" is armed; S_OK
  // otherwise (also for a connection that exists already).
  HRESULT ConnectTo(VOQBaseUnknown* object) override;

  // The objects this one is connected to, in the order of their first connection.
  const std::vector<const VOQBaseUnknown*>& GetConnections() const { return connections_; }
  bool IsConnectedTo(const VOQBaseUnknown* object) const;

 private:
  std::vector<const VOQBaseUnknown*> connections_;
};
