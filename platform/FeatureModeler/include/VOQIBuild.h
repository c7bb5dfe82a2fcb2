#pragma once
// The build of a feature: what the host's update runs to recompute the feature's result.
// Builds are extensions of the feature's late type; the cloud-feature layer's base build
// (VOQCldFtrBaseBuild) implements the host's build sequence.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIBuild : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIBuild)
 public:
  // Recomputes the feature; S_OK when it got a result, a failure code otherwise.
  virtual HRESULT Build() = 0;
};
VOQDeclareHandle(VOQIBuild);
