#pragma once
// The clipboard behaviour of an image mapping: VOQICCPable on the feature extension
// "TrnImageMapping", a BOA data extension. An image mapping is copied with its terrain, never
// on its own.
#include "VOQICCPable.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingCCPable : public VOQICCPable {
  VOQDeclareModuleClass(VOQETrnImageMappingCCPable)
 public:
  VOQETrnImageMappingCCPable() = default;
  ~VOQETrnImageMappingCCPable() override = default;

  // Status 1, empty message: S_OK.
  HRESULT AllowOperation(VOQBaseUnknown* object, int& status, VOQUnicodeString& message) override;
  // Status 0 with the text "NoCopy" of catalog "VOQTrnImageMappingFtr": S_OK.
  HRESULT RefuseCopy(VOQBaseUnknown* object, int& status, VOQUnicodeString& message) override;
};
