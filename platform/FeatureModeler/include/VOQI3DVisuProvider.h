#pragma once
// Objects the host's 3D display shows with an object besides its own children: modules add
// visualisation providers to the providers manager (VOQMmiPubServicesAccess), and the host
// asks each of them when it shows an object (VOQMmiPubServicesAccess::GetProvidedChildren).
#include "VOQBaseUnknown.h"
#include "VOQList.h"
#include "VOQVar.h"

VOQDeclareListPtr(VOQBaseUnknown);

class VOQI3DVisuProvider : public VOQBaseUnknown {
  VOQDeclareInterface(VOQI3DVisuProvider)
 public:
  // Appends to `children` (made by the provider when null; then owned by the caller, like
  // each pointer appended, which is counted) the objects to show with `object`. S_OK, or a
  // failure with `children` as it was.
  virtual HRESULT GetChildren(VOQBaseUnknown* object, VOQListPtrVOQBaseUnknown*& children) = 0;
};
VOQDeclareHandle(VOQI3DVisuProvider);
