#pragma once
// The model events of an image mapping: VOQIModelEvents through a tie over this code
// extension of "TrnImageMapping", with the platform's model events (VOQExtIModelEvents) but
// for DeconnectAll, which does nothing: an image mapping keeps following its terrain.
#include "VOQExtIModelEvents.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingModelEvent : public VOQExtIModelEvents {
  VOQDeclareModuleClass(VOQTrnImageMappingModelEvent)
 public:
  VOQTrnImageMappingModelEvent() = default;
  ~VOQTrnImageMappingModelEvent() override = default;

  // S_OK; every connection stays.
  HRESULT DeconnectAll() override { return S_OK; }
};
