#include "VOQTrnImageMappingImpl.h"

#include <algorithm>
#include <vector>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQIPLMDmtDocument.h"
#include "VOQTrnImageMappingServices.h"

VOQModuleClass(VOQTrnImageMappingImpl, VOQITrnImageMapping, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnImageMapping, VOQTrnImageMappingImpl)

namespace {

constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";

// The mappings whose getters are forwarding to their linked mapping on this thread, innermost
// first: a chain of frames on the stack of the forwarding calls.
struct Forwarding {
  const VOQTrnImageMappingImpl* mapping;
  const Forwarding* outer;
};
thread_local const Forwarding* innermost = nullptr;

bool IsForwarding(const VOQTrnImageMappingImpl* mapping) {
  for (const Forwarding* f = innermost; f; f = f->outer)
    if (f->mapping == mapping) return true;
  return false;
}

// Marks a mapping as forwarding for the lifetime of the guard.
class ForwardingGuard {
 public:
  explicit ForwardingGuard(const VOQTrnImageMappingImpl* mapping) : frame_{mapping, innermost} { innermost = &frame_; }
  ~ForwardingGuard() { innermost = frame_.outer; }
  ForwardingGuard(const ForwardingGuard&) = delete;
  ForwardingGuard& operator=(const ForwardingGuard&) = delete;

 private:
  Forwarding frame_;
};

// The seven geolocation attributes, in their order: the name each value is read from in the
// own source, and the services' operation that binds it.
using Link = HRESULT (VOQIGLServices::*)(const VOQIPLMComponent_var&, VOQISpecAttrAccess*, VOQISpecAttrKey*);
struct GeolocationAttribute {
  const char* name;
  Link link;
};
constexpr GeolocationAttribute kGeolocationAttributes[] = {
    {"ActiveGeolocation", &VOQIGLServices::LinkActiveGeolocation},
    {"ReferencedCRSIdentifier", &VOQIGLServices::LinkReferencedCRSIdentifier},
    {"FirstAxis", &VOQIGLServices::LinkFirstAxis},
    {"SecondAxis", &VOQIGLServices::LinkSecondAxis},
    {"Azimuth", &VOQIGLServices::LinkAzimuth},
    {"FirstAxisOriginShift", &VOQIGLServices::LinkFirstAxisOriginShift},
    {"SecondAxisOriginShift", &VOQIGLServices::LinkSecondAxisOriginShift},
};

// The geolocation services' reads of a pointed parameter, by type; `value` is the index of the
// value's attribute in kGeolocationAttributes.
HRESULT ReadPointed(VOQIGLServices* services, int value, const VOQIZvrObject_var& element, bool& out) {
  return value == 0 ? services->ReadActiveGeolocation(element, out) : E_UNEXPECTED;
}
HRESULT ReadPointed(VOQIGLServices* services, int value, const VOQIZvrObject_var& element, VOQUnicodeString& out) {
  return value == 1 ? services->ReadReferencedCRSIdentifier(element, out) : E_UNEXPECTED;
}
HRESULT ReadPointed(VOQIGLServices* services, int value, const VOQIZvrObject_var& element, double& out) {
  switch (value) {
    case 2: return services->ReadFirstAxis(element, out);
    case 3: return services->ReadSecondAxis(element, out);
    case 4: return services->ReadAzimuth(element, out);
    case 5: return services->ReadFirstAxisOriginShift(element, out);
    case 6: return services->ReadSecondAxisOriginShift(element, out);
    default: return E_UNEXPECTED;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Attributes, images and the link rule

bool VOQTrnImageMappingImpl::Attribute(const char* name, VOQISpecAttrAccess_var& access, VOQISpecAttrKey_var& key,
                                       int line) {
  access = this;
  if (access) key.Attach(access->GetAttrKey(name));
  if (!access || !key) {
    __OmyAssertionFailed(kSource, line);
    return false;
  }
  return true;
}

HRESULT VOQTrnImageMappingImpl::ImageAttribute(int i, const char* name, VOQISpecAttrAccess_var& access,
                                               VOQISpecAttrKey_var& key) {
  if (i < 1) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQISpecAttrAccess_var own;
  VOQISpecAttrKey_var list;
  if (!Attribute("ImageInternal", own, list, __LINE__)) return E_UNEXPECTED;
  if (i > own->GetListSize(list)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  access = own->GetSpecObject(list, i);
  if (access) key.Attach(access->GetAttrKey(name));
  if (!access || !key) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::ReadFlag(const char* name, bool& flag) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute(name, access, key, __LINE__)) return E_FAIL;
  return VOQCldFeatAttrManager::GetBoolean(access, key, flag);
}

HRESULT VOQTrnImageMappingImpl::WriteFlag(const char* name, bool flag) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute(name, access, key, __LINE__)) return E_FAIL;
  return VOQCldFeatAttrManager::SetBoolean(access, key, VOQUnicodeString(), flag);
}

VOQITrnImageMapping_var VOQTrnImageMappingImpl::ForwardTarget() {
  if (IsForwarding(this)) {
    // A link of this chain leads back here: this mapping answers for itself.
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  VOQBaseUnknown_var linked;
  if (GetLinkedImageMapping(linked) != S_OK) return nullptr;
  return VOQITrnImageMapping_var(linked);
}

template <class Call>
bool VOQTrnImageMappingImpl::Follow(HRESULT& status, Call&& call) {
  VOQITrnImageMapping_var linked = ForwardTarget();
  if (!linked) return false;
  ForwardingGuard guard(this);
  status = call(linked.get());
  return true;
}

HRESULT VOQTrnImageMappingImpl::GetNbImages(int& count, const bool& follow) {
  count = -1;
  HRESULT hr = S_OK;
  if (follow && Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetNbImages(count, false); })) return hr;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (Attribute("ImageInternal", access, key, __LINE__)) count = access->GetListSize(key);
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetFileCRSIdentifier(int i, VOQUnicodeString& crs) {
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetFileCRSIdentifier(i, crs); })) return S_OK;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "FileCRSIdentifier", access, key); FAILED(found)) return found;
  return VOQCivilFtrAttrManager(access).GetString(key, crs);
}

HRESULT VOQTrnImageMappingImpl::SetFileCRSIdentifier(int i, const VOQUnicodeString& crs) {
  bool active = false;
  GetActiveGeolocation(active);
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "FileCRSIdentifier", access, key); FAILED(found)) return found;
  // Without an active geolocation no corner can be converted, so no CRS is kept.
  return VOQCivilFtrAttrManager(access).SetString(key, active ? crs : VOQUnicodeString());
}

HRESULT VOQTrnImageMappingImpl::SetListCorners(int i, const VOQRawColldouble& corners) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "ListCorners", access, key); FAILED(found)) return found;
  return VOQCivilFtrAttrManager(access).SetDoubleList(key, corners);
}

HRESULT VOQTrnImageMappingImpl::GetListCorners(int i, VOQRawColldouble& corners) {
  corners.RemoveAll();
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetListCorners(i, corners); })) return S_OK;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "ListCorners", access, key); FAILED(found)) return found;
  VOQCivilFtrAttrManager(access).GetDoubleList(key, corners);
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetCorner(int i, const char* name, double& value) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, name, access, key); FAILED(found)) return found;
  return VOQCivilFeatureServices::GetZvrDoubleValue(access, key, value, 1);
}

HRESULT VOQTrnImageMappingImpl::SetCorner(int i, const char* name, double value) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, name, access, key); FAILED(found)) return found;
  return VOQCivilFeatureServices::SetZvrDoubleValue(access, key, value, 1);
}

// The four corners: each getter clears its output and follows the link; each setter writes
// this mapping's own image.
#define VOQ_IMAGE_CORNER(Corner)                                                                         \
  HRESULT VOQTrnImageMappingImpl::Get##Corner(int i, double& value) {                                    \
    value = 0.0;                                                                                         \
    HRESULT hr = S_OK;                                                                                   \
    if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->Get##Corner(i, value); })) return hr;        \
    return GetCorner(i, #Corner, value);                                                                 \
  }                                                                                                      \
  HRESULT VOQTrnImageMappingImpl::Set##Corner(int i, const double& value) { return SetCorner(i, #Corner, value); }

VOQ_IMAGE_CORNER(UpperLeftX)
VOQ_IMAGE_CORNER(UpperLeftY)
VOQ_IMAGE_CORNER(LowerRightX)
VOQ_IMAGE_CORNER(LowerRightY)
#undef VOQ_IMAGE_CORNER

HRESULT VOQTrnImageMappingImpl::GetAutoGeneratedImageFlag(int i, int& flag) {
  flag = 0;
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetAutoGeneratedImageFlag(i, flag); })) return hr;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "AutoGeneratedImageFlag", access, key); FAILED(found)) return found;
  return VOQCldFeatAttrManager::GetInteger(access, key, flag);
}

HRESULT VOQTrnImageMappingImpl::SetAutoGeneratedImageFlag(int i, const int& flag) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "AutoGeneratedImageFlag", access, key); FAILED(found)) return found;
  access->UnsetAttributeValue(key);
  return VOQCldFeatAttrManager::SetInteger(access, key, VOQUnicodeString(), flag);
}

// ---------------------------------------------------------------------------------------
// Geolocation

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

  const VOQIPLMComponent_var component = reference;
  for (const GeolocationAttribute& g : kGeolocationAttributes) {
    VOQISpecAttrAccess_var access;
    VOQISpecAttrKey_var key;
    if (!Attribute(g.name, access, key, __LINE__)) break;
    if (FAILED((services.get()->*g.link)(component, access, key))) {
      __OmyAssertionFailed(kSource, __LINE__);
      break;
    }
  }
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetGeolocationExtension() {
  if (geolocationSource_ != kUndetermined) return S_OK;
  VOQISpecObject_var terrain;
  if (HRESULT hr = GetTerrain(terrain); FAILED(hr)) return hr;
  if (!terrain) return E_UNEXPECTED;
  if (!VOQIMechanicalImportInternal_var(terrain)) {
    geolocationSource_ = kOwn;
    importGeolocation_ = nullptr;
    return S_OK;
  }
  geolocationSource_ = kImport;
  VOQIPLMNavReference_var reference;
  VOQCivilFeatureServices::GetPartReferenceFromImport(terrain, reference);
  VOQIGLGeolocalisable_var geolocalisable = reference;
  VOQIGLExtension_var extension;
  if (!geolocalisable || FAILED(geolocalisable->GetGeolocation(extension)) || !extension) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_FAIL;
  }
  importGeolocation_ = extension;
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::ReadImported(GeolocationValue which, bool& value) {
  return which == GeolocationValue::kActive ? importGeolocation_->GetActivity(value) : E_UNEXPECTED;
}

HRESULT VOQTrnImageMappingImpl::ReadImported(GeolocationValue which, VOQUnicodeString& value) {
  return which == GeolocationValue::kCRS ? importGeolocation_->GetCRSIdentifier(value) : E_UNEXPECTED;
}

HRESULT VOQTrnImageMappingImpl::ReadImported(GeolocationValue which, double& value) {
  double first = 0.0, second = 0.0, third = 0.0;
  HRESULT hr = E_UNEXPECTED;
  if (VOQIGLCartesian2DExtension_var e2 = importGeolocation_) {
    switch (which) {
      case GeolocationValue::kFirstAxis: return e2->GetFirstAxis(value);
      case GeolocationValue::kSecondAxis: return e2->GetSecondAxis(value);
      case GeolocationValue::kAzimuth: return e2->GetAzimuth(value);
      default: hr = e2->GetOriginShifts(first, second);
    }
  } else if (VOQIGLCartesian3DExtension_var e3 = importGeolocation_) {
    switch (which) {
      case GeolocationValue::kFirstAxis: return e3->GetFirstAxis(value);
      case GeolocationValue::kSecondAxis: return e3->GetSecondAxis(value);
      case GeolocationValue::kAzimuth: return e3->GetAzimuth(value);
      default: hr = e3->GetOriginShifts(first, second, third);
    }
  } else {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  if (SUCCEEDED(hr)) value = which == GeolocationValue::kFirstShift ? first : second;
  return hr;
}

template <class T>
HRESULT VOQTrnImageMappingImpl::ReadGeolocation(GeolocationValue which, T& value) {
  if (HRESULT hr = GetGeolocationExtension(); FAILED(hr)) return hr;
  if (geolocationSource_ == kImport && importGeolocation_) return ReadImported(which, value);

  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute(kGeolocationAttributes[static_cast<int>(which)].name, access, key, __LINE__)) return E_FAIL;
  // An attribute bound to no geolocation leaves the value as the getter set it.
  if (!access->IsValuated(key)) return S_OK;
  VOQBaseUnknown_var element;
  if (HRESULT hr = VOQCivilFeatureServices::GetPointedElement(access, key, element); FAILED(hr)) return hr;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return ReadPointed(services, static_cast<int>(which), VOQIZvrObject_var(element), value);
}

// The seven geolocation getters: each clears its output, follows the link, then reads.
#define VOQ_GEOLOCATION_GETTER(Operation, Type, Initial, Value)                                          \
  HRESULT VOQTrnImageMappingImpl::Operation(Type& value) {                                               \
    value = Initial;                                                                                     \
    HRESULT hr = S_OK;                                                                                   \
    if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->Operation(value); })) return hr;             \
    return ReadGeolocation(GeolocationValue::Value, value);                                              \
  }

VOQ_GEOLOCATION_GETTER(GetActiveGeolocation, bool, false, kActive)
VOQ_GEOLOCATION_GETTER(GetReferencedCRSIdentifier, VOQUnicodeString, VOQUnicodeString(), kCRS)
VOQ_GEOLOCATION_GETTER(GetFirstAxis, double, 0.0, kFirstAxis)
VOQ_GEOLOCATION_GETTER(GetSecondAxis, double, 0.0, kSecondAxis)
VOQ_GEOLOCATION_GETTER(GetAzimuth, double, 0.0, kAzimuth)
VOQ_GEOLOCATION_GETTER(GetFirstAxisOriginShift, double, 0.0, kFirstShift)
VOQ_GEOLOCATION_GETTER(GetSecondAxisOriginShift, double, 0.0, kSecondShift)
#undef VOQ_GEOLOCATION_GETTER

// ---------------------------------------------------------------------------------------
// Quality, transparency, transient state

HRESULT VOQTrnImageMappingImpl::SetImageQuality(int quality) {
  if (quality < 1 || quality > 100) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("ImageQuality", access, key, __LINE__)) return E_FAIL;
  return VOQCldFeatAttrManager::SetInteger(access, key, VOQUnicodeString(), quality);
}

HRESULT VOQTrnImageMappingImpl::GetImageQuality(int& quality) {
  quality = -1;
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetImageQuality(quality); })) return S_OK;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("ImageQuality", access, key, __LINE__)) return E_FAIL;
  if (SUCCEEDED(VOQCldFeatAttrManager::GetInteger(access, key, quality))) return S_OK;
  // No stored quality: full resolution for one image, half when several share the texture.
  int count = -1;
  GetNbImages(count, false);
  quality = count < 2 ? 100 : 50;
  return S_FALSE;
}

HRESULT VOQTrnImageMappingImpl::SetTransparencyFlag(bool flag) { return WriteFlag("TransparencyFlag", flag); }

HRESULT VOQTrnImageMappingImpl::GetTransparencyFlag(bool& flag) {
  flag = false;
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetTransparencyFlag(flag); })) return S_OK;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("TransparencyFlag", access, key, __LINE__)) return E_FAIL;
  VOQCldFeatAttrManager::GetBoolean(access, key, flag);
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetTransparencyFlagParm(VOQIZvrParm_var& parameter) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("TransparencyFlag", access, key, __LINE__)) return E_UNEXPECTED;
  return VOQCivilFeatureServices::GetZvrParm(access, key, parameter);
}

HRESULT VOQTrnImageMappingImpl::SetInterruptRequest(bool request) {
  interrupt_ = request;
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetInterruptRequest(bool& request) {
  request = interrupt_;
  return S_OK;
}

bool VOQTrnImageMappingImpl::TestAndClearMigrated() {
  const bool migrated = migrated_;
  migrated_ = false;
  return migrated;
}

// ---------------------------------------------------------------------------------------
// Links, flags and terrain

HRESULT VOQTrnImageMappingImpl::GetLinkedImageMapping(VOQBaseUnknown_var& linked) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("LinkedImageMapping", access, key, __LINE__)) return E_FAIL;
  VOQISpecObject_var target;
  if (HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access, key, target); FAILED(hr)) return hr;
  if (!target) return S_FALSE;
  linked = target;
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::SetLinkedImageMapping(const VOQISpecObject_var& target) {
  VOQITrnImageMapping_var mapping = target;
  if (!target || !mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Refuse this mapping and any target whose chain of links comes back to it; a stored
  // cycle further on ends the walk at the first mapping met twice.
  const VOQISpecObject_var self = this;
  std::vector<const VOQBaseUnknown*> met;
  VOQISpecObject_var current = target;
  while (current && std::find(met.begin(), met.end(), current.get()) == met.end()) {
    if (current.get() == self.get()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return E_UNEXPECTED;
    }
    met.push_back(current.get());
    VOQITrnImageMapping_var step = current;
    VOQBaseUnknown_var next;
    current = (step && step->GetLinkedImageMapping(next) == S_OK) ? VOQISpecObject_var(next) : VOQISpecObject_var();
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("LinkedImageMapping", access, key, __LINE__)) return E_FAIL;
  return VOQCivilFtrAttrManager::SetSpecObject(access, key, target);
}

HRESULT VOQTrnImageMappingImpl::RemoveLinkedImageMapping() {
  VOQBaseUnknown_var former;
  HRESULT hr = GetLinkedImageMapping(former);
  if (FAILED(hr)) return hr;
  if (hr == S_OK) {
    VOQISpecAttrAccess_var access;
    VOQISpecAttrKey_var key;
    hr = Attribute("LinkedImageMapping", access, key, __LINE__) ? access->UnsetAttributeValue(key) : E_FAIL;
  }
  VOQTrnImageMappingServices::UpdatePropagateFlag(VOQITrnImageMapping_var(former));
  return hr;
}

HRESULT VOQTrnImageMappingImpl::GetPropagateFlag(bool& flag) { return ReadFlag("PropagateFlag", flag); }

HRESULT VOQTrnImageMappingImpl::SetPropagateFlag(const bool& flag) { return WriteFlag("PropagateFlag", flag); }

HRESULT VOQTrnImageMappingImpl::GetTerrain(VOQISpecObject_var& terrain) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("Terrain", access, key, __LINE__)) return E_FAIL;
  VOQISpecObject_var stored;
  if (FAILED(VOQCivilFtrAttrManager::GetSpecObject(access, key, stored)) || !stored) return E_FAIL;
  terrain = stored;
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::SetTerrain(const VOQISpecObject_var& terrain) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("Terrain", access, key, __LINE__)) return E_FAIL;
  return VOQCivilFtrAttrManager::SetSpecObject(access, key, terrain);
}

HRESULT VOQTrnImageMappingImpl::SetCopyFromImportFlag(const bool& flag) {
  return WriteFlag("CopyFromImportFlag", flag);
}

HRESULT VOQTrnImageMappingImpl::GetCopyFromImportFlag(bool& flag) { return ReadFlag("CopyFromImportFlag", flag); }

// ---------------------------------------------------------------------------------------
// Images' documents and files, corner parameters, migration, copy and drawing images: not
// built yet.

HRESULT VOQTrnImageMappingImpl::AddImage(const VOQVar<VOQIPLMDmtDocument>&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GetImageDocuments(VOQListValVOQBaseUnknown_var&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::ReorderImages(const VOQListValVOQUnicodeString&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GetImageFilePath(int, bool, VOQUnicodeString&, VOQUnicodeString&, const bool&) {
  return E_NOTIMPL;
}
HRESULT VOQTrnImageMappingImpl::RemoveImage(int) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GetUpperLeftXParm(int, VOQIZvrParm_var&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GetUpperLeftYParm(int, VOQIZvrParm_var&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GetLowerRightXParm(int, VOQIZvrParm_var&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GetLowerRightYParm(int, VOQIZvrParm_var&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::MigrateLegacyData() { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::CopyFrom(const VOQBaseUnknown_var&) { return E_NOTIMPL; }
HRESULT VOQTrnImageMappingImpl::GenerateFaceTextureImage(std::array<unsigned char, 4>, TrnIMBlendMode,
                                                         std::array<float, 3>, const std::vector<VOQMathPoint>&,
                                                         const VOQMathPoint&, VOQFace*, VOQPixelImage*&) {
  return E_NOTIMPL;
}
HRESULT VOQTrnImageMappingImpl::GenerateOutlineTextureImage(std::array<unsigned char, 4>, TrnIMBlendMode,
                                                            std::array<float, 3>, const std::vector<VOQMathPoint>&,
                                                            const VOQMathPoint&, VOQPixelImage*&) {
  return E_NOTIMPL;
}
