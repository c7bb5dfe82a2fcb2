#pragma once
// The platform's model events: a data extension of every feature (late type "VOQSpecObject")
// and of every part document ("VOQDocument"), and the base of the model-events extensions
// that modules register for their own late types.
//
// Each object keeps the objects it follows (its connections, by identity: the object behind
// the interface pointer given). Dispatching a notification for an object X goes to X's own
// visualisation, then breadth first to each object whose model events follow X, then to
// those that follow them, and so on, each object once even when the connections make a
// cycle; the order among followers is that in which their model events were made.
//
// Connections are plain pointers, compared and never called through. An object that is
// connected to is given model events of its own if it has none yet (it answers
// VOQIModelEvents), so that its end takes it out of every connection.
// Cost of a dispatch: the followers of each object reached are found by a scan of the
// model events alive.
#include <vector>

#include "VOQIModelEvents.h"

class VOQExtIModelEvents : public VOQIModelEvents {
  VOQDeclareClass
 public:
  VOQExtIModelEvents();
  // Takes this object out of every other's connections.
  ~VOQExtIModelEvents() override;

  // S_OK; E_FAIL when the fault point "VOQIModelEvents::Dispatch" is armed.
  HRESULT Dispatch(const VOQNotification& notification) override;
  VOQBaseUnknown* GetDispatcher() override { return GetImpl(); }
  // E_FAIL for null, or when the fault point "VOQIModelEvents::ConnectTo" is armed; S_OK
  // otherwise (also for a connection that exists already).
  HRESULT ConnectTo(VOQBaseUnknown* object) override;
  HRESULT DeconnectFrom(VOQBaseUnknown* object) override;
  HRESULT DeconnectAll() override;

  // The objects this one follows, in the order of their first connection.
  const std::vector<const VOQBaseUnknown*>& GetConnections() const { return connections_; }
  bool IsConnectedTo(const VOQBaseUnknown* object) const;

 private:
  std::vector<const VOQBaseUnknown*> connections_;
};
