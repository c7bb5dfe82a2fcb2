#pragma once
// A feature extension (a feature attached to another under a key): the feature it extends.
// Every feature extension answers it (a platform extension of the late type
// "VOQFeatureExtension").
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIOsmExtension : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIOsmExtension)
 public:
  // *out := the extended feature as interface `iid`, counted. S_OK; E_FAIL (null) when the
  // extension extends no feature any more; E_NOINTERFACE when the feature does not answer.
  virtual HRESULT GetExtendedFeature(const IID& iid, void** out) = 0;
};
VOQDeclareHandle(VOQIOsmExtension);
