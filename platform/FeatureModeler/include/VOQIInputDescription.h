#pragma once
// What kind of input a feature is for the features that use it, after its result. Every
// feature answers it (a platform extension of the base late type "VOQSpecObject").
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIInputDescription : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIInputDescription)
 public:
  enum FeatureType { NoResult = 0, ResultBody = 1, CloudBody = 2 };
  // type := ResultBody when the feature's result is a topological body, CloudBody when it
  // is a cloud body, NoResult otherwise. S_OK; E_FAIL (type untouched) when the fault point
  // "VOQIInputDescription::GetFeatureType" is armed.
  virtual HRESULT GetFeatureType(int& type) = 0;
};
VOQDeclareHandle(VOQIInputDescription);
