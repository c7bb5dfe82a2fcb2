#pragma once
// The host's providers manager: objects that modules add for a provider interface
// (VOQIUpdateProvider, VOQI3DVisuProvider), which the host calls in the order they were
// added. Host thread only.
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQVar.h"

VOQDeclareListValVar(VOQBaseUnknown);

class VOQIProviders : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIProviders)
 public:
  // Keeps `provider` (a reference taken) as a provider of interface `iid`; it must answer
  // that interface. E_INVALIDARG for null or for an object that does not answer `iid`;
  // S_FALSE (nothing added) when it is already a provider of `iid`.
  virtual HRESULT AddProvider(const IID& iid, VOQBaseUnknown* provider) = 0;
  // Takes `provider` out of the providers of `iid`; E_FAIL when it is not one.
  virtual HRESULT RemoveProvider(const IID& iid, VOQBaseUnknown* provider) = 0;
  // Appends the providers of `iid`, in the order they were added, as that interface.
  virtual HRESULT ListProviders(const IID& iid, VOQListValVOQBaseUnknown_var& providers) = 0;
};
VOQDeclareHandle(VOQIProviders);
