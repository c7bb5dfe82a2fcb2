#include "VOQTrnImageMappingImpl.h"

#include "VOQAssert.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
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
