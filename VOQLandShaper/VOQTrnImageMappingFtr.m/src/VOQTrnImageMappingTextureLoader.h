#pragma once
// The texture computation that the image mapping's display defers to the end of the
// transaction that opens a document. Run: nothing without the settings repository
// "VOQTerrainPreferenceSettings", nor when its integer "Dunm_ApplyTextOnOpen_ChkBox" is 0 (or
// unread) and the environment variable "VOQTrnImageMappingVisu_FORCE_ATLOADING" is not set
// (its value is not read), nor without an image mapping; otherwise migrates the mapping's
// legacy corners and builds the display's representation again, outside the transaction,
// which computes the texture. Kind 1, made only by the display.
#include "VOQITrnImageMapping.h"
#include "VOQPLMDeferredExecutionFunctor.h"
#include "VOQRegistrationKit.h"
#include "VOQVar.h"

class VOQTrnImageMappingVisu;

class VOQTrnImageMappingTextureLoader : public VOQPLMDeferredExecutionFunctor {
  VOQDeclareModuleClass(VOQTrnImageMappingTextureLoader)
 public:
  // Holds the mapping and a reference on the display.
  VOQTrnImageMappingTextureLoader(const VOQITrnImageMapping_var& mapping, VOQTrnImageMappingVisu* visu);
  void Run() override;

 protected:
  ~VOQTrnImageMappingTextureLoader() override;

 private:
  VOQITrnImageMapping_var mapping_;
  VOQVar<VOQTrnImageMappingVisu> visu_;
};
