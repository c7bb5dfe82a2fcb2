#pragma once
// The model events of an object: how the notifications that concern one object of the model
// reach its visualisation and the objects that follow it. Every feature and every part
// document answers it (the platform's VOQExtIModelEvents); a module may give a late type its
// own implementation (a tie over a VOQExtIModelEvents subclass).
//
// The operations, in the order of the interface: Dispatch, GetDispatcher, ConnectTo,
// DeconnectFrom, DeconnectAll.
#include "VOQBaseUnknown.h"
#include "VOQNotification.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQIModelEvents : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIModelEvents)
 public:
  // Sends `notification` to the visualisation (VOQI3DGeoVisu::ModifyRep) of this object,
  // then of every object that follows it, directly or through others, each once.
  virtual HRESULT Dispatch(const VOQNotification& notification) = 0;
  // The object whose notifications this dispatches, not counted.
  virtual VOQBaseUnknown* GetDispatcher() = 0;
  // Makes this object follow `object`: the notifications dispatched for `object` reach this
  // one too. Connecting twice to the same object keeps one connection. E_FAIL for null.
  virtual HRESULT ConnectTo(VOQBaseUnknown* object) = 0;
  // Stops following `object`. E_FAIL when this object does not follow it.
  virtual HRESULT DeconnectFrom(VOQBaseUnknown* object) = 0;
  // Stops following every object.
  virtual HRESULT DeconnectAll() = 0;
};
VOQDeclareHandle(VOQIModelEvents);

// Forwarder of ties implementing VOQIModelEvents for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQIModelEvents : public VOQTieData<VOQIModelEvents> {
 public:
  HRESULT Dispatch(const VOQNotification& notification) override { return impl()->Dispatch(notification); }
  VOQBaseUnknown* GetDispatcher() override { return impl()->GetDispatcher(); }
  HRESULT ConnectTo(VOQBaseUnknown* object) override { return impl()->ConnectTo(object); }
  HRESULT DeconnectFrom(VOQBaseUnknown* object) override { return impl()->DeconnectFrom(object); }
  HRESULT DeconnectAll() override { return impl()->DeconnectAll(); }

  // The implementation object the tie forwards to (tests read its connections).
  Impl* impl() const { return static_cast<Impl*>(this->tieImpl_); }
};
