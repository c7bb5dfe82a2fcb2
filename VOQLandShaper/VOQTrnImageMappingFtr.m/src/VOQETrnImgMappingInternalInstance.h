#pragma once
// The knowledge instance of an image of an image mapping: VOQIInstance through a tie over
// this data extension of "TrnImageMappingInternal", with the knowledge layer's behaviour
// (VOQZvrInstanceAdapter) but for the advice of a changed attribute: a change of a corner
// makes the image mapping that lists the image out of date, so that the host updates it and
// its texture is computed again.
#include "VOQIInstance.h"
#include "VOQRegistrationKit.h"
#include "VOQZvrInstanceAdapter.h"

class VOQETrnImgMappingInternalInstance : public VOQZvrInstanceAdapter {
  VOQDeclareModuleClass(VOQETrnImgMappingInternalInstance)
 public:
  VOQETrnImgMappingInternalInstance() = default;
  ~VOQETrnImgMappingInternalInstance() override = default;

  // For "UpperLeftX", "UpperLeftY", "LowerRightX" and "LowerRightY": the feature whose list
  // holds the image (GetOwner, the image mapping) is marked not up to date (assertion report
  // when there is none); an image that is no feature gives an assertion report and
  // E_UNEXPECTED at once. Then, for every name, the base's advice and its status.
  HRESULT AdviseAttributeChanged(const VOQUnicodeString& name, const VOQIValue_var& value) override;
};
