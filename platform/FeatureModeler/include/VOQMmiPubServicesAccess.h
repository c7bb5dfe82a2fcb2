#pragma once
// Access to the host's public services of the model's display: the providers manager, and
// the two places where the host calls the providers.
#include "VOQBaseUnknown.h"
#include "VOQI3DVisuProvider.h"
#include "VOQIProviders.h"

class VOQMmiPubServicesAccess {
 public:
  // The providers manager of the session, made on first request, with a reference for the
  // caller; null when the fault point "VOQMmiPubServicesAccess::GetProvidersManager" is
  // armed.
  static VOQIProviders* GetProvidersManager();
  // Ends the session's providers manager: it lets every provider go, and the next request
  // makes a new, empty one (the host's shutdown; tests between cases).
  static void ReleaseProvidersManager();

  // The host's update of `object` calls each update provider with it, in order (provider
  // errors propagate). Calls made while the providers run (they update features) call no
  // provider again. Answers the number of providers called.
  static int RunUpdateProviders(VOQBaseUnknown* object);
  // The objects each visualisation provider gives to show with `object`, joined in the
  // providers' order into `children` (made when null and a provider gives any; owned by the
  // caller, each pointer counted). S_OK; E_FAIL for a null object.
  static HRESULT GetProvidedChildren(VOQBaseUnknown* object, VOQListPtrVOQBaseUnknown*& children);
};
