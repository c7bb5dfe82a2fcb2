#include "VOQTrnImageMappingImpl.h"

#include "VOQAssert.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"

VOQModuleClass(VOQTrnImageMappingImpl, VOQITrnImageMapping, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnImageMapping, VOQTrnImageMappingImpl)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";

// The extension's attribute access and the key of attribute `name`; false, with an
// assertion report, when either is missing.
bool FindAttribute(VOQBaseUnknown* self, const char* name, VOQISpecAttrAccess_var& access, VOQISpecAttrKey_var& key,
                   int line) {
  access = self;
  if (access) key.Attach(access->GetAttrKey(name));
  if (!access || !key) {
    __OmyAssertionFailed(kSource, line);
    return false;
  }
  return true;
}
}  // namespace

HRESULT VOQTrnImageMappingImpl::SetGeolocationReference(VOQBaseUnknown* reference) {
  VOQIGLServices_var services = VOQGetGLServices();
  VOQIGLGeolocalisable_var geolocalisable = reference;
  if (!reference || !services || !geolocalisable) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Only a cartesian geolocation has the values the attributes point at.
  VOQIGLExtension_var geolocation;
  geolocalisable->GetGeolocation(geolocation);
  if (!VOQIGLCartesian2DExtension_var(geolocation) && !VOQIGLCartesian3DExtension_var(geolocation)) return S_OK;

  using Link = HRESULT (VOQIGLServices::*)(const VOQIPLMComponent_var&, VOQISpecAttrAccess*, VOQISpecAttrKey*);
  struct Binding {
    const char* attribute;
    Link link;
  };
  static constexpr Binding kBindings[] = {
      {"ActiveGeolocation", &VOQIGLServices::LinkActiveGeolocation},
      {"ReferencedCRSIdentifier", &VOQIGLServices::LinkReferencedCRSIdentifier},
      {"FirstAxis", &VOQIGLServices::LinkFirstAxis},
      {"SecondAxis", &VOQIGLServices::LinkSecondAxis},
      {"Azimuth", &VOQIGLServices::LinkAzimuth},
      {"FirstAxisOriginShift", &VOQIGLServices::LinkFirstAxisOriginShift},
      {"SecondAxisOriginShift", &VOQIGLServices::LinkSecondAxisOriginShift},
  };
  const VOQIPLMComponent_var component = reference;
  for (const Binding& b : kBindings) {
    VOQISpecAttrAccess_var access;
    VOQISpecAttrKey_var key;
    if (!FindAttribute(this, b.attribute, access, key, __LINE__)) break;
    if (FAILED((services.get()->*b.link)(component, access, key))) {
      __OmyAssertionFailed(kSource, __LINE__);
      break;
    }
  }
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::SetImageQuality(int quality) {
  if (quality < 1 || quality > 100) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!FindAttribute(this, "ImageQuality", access, key, __LINE__)) return E_FAIL;
  return VOQCldFeatAttrManager::SetInteger(access, key, VOQUnicodeString(), quality);
}

HRESULT VOQTrnImageMappingImpl::SetTerrain(const VOQISpecObject_var& terrain) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!FindAttribute(this, "Terrain", access, key, __LINE__)) return E_FAIL;
  return VOQCivilFtrAttrManager::SetSpecObject(access, key, terrain);
}
