#pragma once
// The Z-level map's answer to the cloud editing commands: its result is the contour build's,
// made anew at each update, so it is not edited in place.
#include "VOQICldFeatureBase.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapBaseImpl : public VOQICldFeatureBase {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapBaseImpl)
 public:
  // False.
  bool IsEditable() override;
};
