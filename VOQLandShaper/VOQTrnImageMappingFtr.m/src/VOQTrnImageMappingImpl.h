#pragma once
// The image mapping of a terrain: VOQITrnImageMapping on the feature extension
// "TrnImageMapping" (catalog "Dunmere.feat"), a BOA code extension made by the object model
// on the first request for the interface.
//
// Every attribute is looked up by name through the extension's attribute access at each
// call; no key is kept. A missing access or key gives an assertion report naming this file.
#include "VOQITrnImageMapping.h"
#include "VOQRegistrationKit.h"

class VOQTrnImageMappingImpl : public VOQITrnImageMapping {
  VOQDeclareModuleClass(VOQTrnImageMappingImpl)
 public:
  VOQTrnImageMappingImpl() = default;
  ~VOQTrnImageMappingImpl() override = default;

  // 1 to 100: the store's result (VOQCldFeatAttrManager::SetInteger of "ImageQuality"),
  // E_FAIL with a report without the attribute. Any other value: report and E_UNEXPECTED,
  // nothing stored.
  HRESULT SetImageQuality(int quality) override;
  // Stores the terrain (a null handle empties "Terrain"): the store's result, E_FAIL with a
  // report without the attribute.
  HRESULT SetTerrain(const VOQISpecObject_var& terrain) override;
};
