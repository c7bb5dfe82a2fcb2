#pragma once
// What the cloud editing commands may do with a cloud feature.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQICldFeatureBase : public VOQBaseUnknown {
  VOQDeclareInterface(VOQICldFeatureBase)
 public:
  // True when the editing commands may change the feature's result body in place; a feature
  // whose build makes its result anew from its settings answers false (an edit would be lost
  // at the next update).
  virtual bool IsEditable() = 0;
};
VOQDeclareHandle(VOQICldFeatureBase);
inline constexpr IID IID_VOQICldFeatureBase = VOQICldFeatureBase::ClassId();
