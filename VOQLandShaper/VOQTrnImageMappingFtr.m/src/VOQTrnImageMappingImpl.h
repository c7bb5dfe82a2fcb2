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

  // Points the seven geolocation attributes, in their order ("ActiveGeolocation",
  // "ReferencedCRSIdentifier", "FirstAxis", "SecondAxis", "Azimuth", "FirstAxisOriginShift",
  // "SecondAxisOriginShift"), at the matching values of the reference's geolocation, with the
  // geolocation services' link operations. E_UNEXPECTED with a report for a null reference,
  // without services, or for a reference that is not VOQIGLGeolocalisable. S_OK otherwise:
  // nothing is bound when the reference has no 2-D or 3-D cartesian geolocation, and the
  // first link that fails stops the binding with a report.
  HRESULT SetGeolocationReference(VOQBaseUnknown* reference) override;
  // 1 to 100: the store's result (VOQCldFeatAttrManager::SetInteger of "ImageQuality"),
  // E_FAIL with a report without the attribute. Any other value: report and E_UNEXPECTED,
  // nothing stored.
  HRESULT SetImageQuality(int quality) override;
  // Stores the terrain (a null handle empties "Terrain"): the store's result, E_FAIL with a
  // report without the attribute.
  HRESULT SetTerrain(const VOQISpecObject_var& terrain) override;
};
