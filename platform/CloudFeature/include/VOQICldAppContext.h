#pragma once
// The application context of a cloud feature: an integer that tells the host's applications
// which context made the feature (the terrain factory gives 6).
#include "VOQBaseUnknown.h"
#include "VOQTie.h"
#include "VOQVar.h"

class VOQICldAppContext : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldAppContext)
 public:
  virtual HRESULT SetAppContext(int context) = 0;
  virtual HRESULT GetAppContext(int& context) = 0;
};
VOQDeclareHandle(VOQICldAppContext);

// Forwarder of ties implementing VOQICldAppContext for an implementation class `Impl`.
template <class Impl>
class VOQTieVOQICldAppContext : public VOQTieData<VOQICldAppContext> {
 public:
  HRESULT SetAppContext(int context) override { return static_cast<Impl*>(this->tieImpl_)->SetAppContext(context); }
  HRESULT GetAppContext(int& context) override { return static_cast<Impl*>(this->tieImpl_)->GetAppContext(context); }
};
