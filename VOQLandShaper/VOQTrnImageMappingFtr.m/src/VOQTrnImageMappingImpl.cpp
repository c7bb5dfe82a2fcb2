/*
 * Stores and serves the images draped on a terrain: an ordered list of image objects with
 * document, CRS and corners, plus geolocation, quality and flags kept as attributes. Many getters
 * first go through Follow, which hands the call to the linked mapping if there is one; setters
 * write this mapping's own data. Own reads and writes go through Attribute for the mapping and
 * ImageAttribute for one image, numbered from 1. Geolocation comes either from the imported
 * terrain's reference or from attributes bound by SetGeolocationReference. Many failures raise an
 * assertion and still return S_OK, so callers must also look at the outputs.
 */
#include "VOQTrnImageMappingImpl.h"

#include <algorithm>
#include <vector>

#include "VOQAssert.h"
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQETrnImageMappingFormat.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQILinkableObject.h"
#include "VOQIPLMDmtDocument.h"
#include "VOQITrnFactory.h"
#include "VOQMsgCatalog.h"
#include "VOQOmbUniversalLinkFactory.h"
#include "VOQOsmExternalServices.h"
#include "VOQStreamDescriptorServices.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTime.h"
#include "VOQTrnFeatureServices.h"
#include "VOQTrnImageMappingServices.h"

VOQModuleClass(VOQTrnImageMappingImpl, VOQITrnImageMapping, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQITrnImageMapping, VOQTrnImageMappingImpl)

namespace {

constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl";
// UpdateCornerParm looks up the title text in this catalog with the corner's attribute name as the
// message key.
constexpr const char* kFeatureCatalog = "VOQTrnImageMappingFtr";
// The owner of the image copies in the private temporary directory.
constexpr const char* kCopyOwner = "VOQTrnImageMapping";

// The mappings whose getters are forwarding to their linked mapping on this thread, innermost
// first: a chain of frames on the stack of the forwarding calls.
struct Forwarding {
  // Compared by address only; the chain does not own the mapping.
  const VOQTrnImageMappingImpl* mapping;
  // Null in the outermost frame, which ends the walk in IsForwarding.
  const Forwarding* outer;
};
// One chain per thread, so a mapping being read on one thread does not look like a cycle to a read
// on another.
thread_local const Forwarding* innermost = nullptr;

// Walks the frames outwards from the innermost. The cost grows with the length of the link chain,
// and nothing is allocated.
bool IsForwarding(const VOQTrnImageMappingImpl* mapping) {
  for (const Forwarding* f = innermost; f; f = f->outer)
    if (f->mapping == mapping) return true;
  return false;
}

// Marks a mapping as forwarding for the lifetime of the guard.
class ForwardingGuard {
 public:
  // The frame stores the old innermost before innermost is moved to it; the member initializer
  // runs before the body, which keeps the chain connected.
  explicit ForwardingGuard(const VOQTrnImageMappingImpl* mapping) : frame_{mapping, innermost} { innermost = &frame_; }
  // Restoring the outer frame is right only if guards end in the reverse order of their creation,
  // which holds as long as they are local variables. It also runs when the forwarded call throws.
  ~ForwardingGuard() { innermost = frame_.outer; }
  // The chain holds the address of frame_, so a copied guard would restore innermost a second time
  // from a frame that is not the one linked in.
  ForwardingGuard(const ForwardingGuard&) = delete;
  ForwardingGuard& operator=(const ForwardingGuard&) = delete;

 private:
  Forwarding frame_;
};

// The seven geolocation attributes, in their order: the name each value is read from in the
// own source, and the services' operation that binds it.
using Link = HRESULT (VOQIGLServices::*)(const VOQIPLMComponent_var&, VOQISpecAttrAccess*, VOQISpecAttrKey*);
// One row serves both directions: name finds the attribute for reading and binding, link is the
// operation that binds it.
struct GeolocationAttribute {
  const char* name;
  Link link;
};
// The row number is the numeric value of GeolocationValue, since ReadGeolocation casts the
// enumerator to index this table, and ReadPointed switches on the same number. Row 4, for example,
// is Azimuth and must stay in step with case 4 there. Moving or inserting a row means changing all
// of them together.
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
  // The type of the output picks the overload, and only index 0 is a boolean; another index means
  // that type and value do not belong together, and out is left alone.
  return value == 0 ? services->ReadActiveGeolocation(element, out) : E_UNEXPECTED;
}
HRESULT ReadPointed(VOQIGLServices* services, int value, const VOQIZvrObject_var& element, VOQUnicodeString& out) {
  return value == 1 ? services->ReadReferencedCRSIdentifier(element, out) : E_UNEXPECTED;
}
// Indexes 2 to 6 are the values held as doubles; 0 and 1 have their own overloads and end in the
// default here.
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
  // The assignment asks this object for its attribute interface and may leave access null, so the
  // key is fetched only after a test.
  access = this;
  if (access) key.Attach(access->GetAttrKey(name));
  if (!access || !key) {
    // The line is the caller's, passed as __LINE__, so that the assertion points at the method
    // that needed the attribute and not at this shared helper.
    __OmyAssertionFailed(kSource, line);
    return false;
  }
  return true;
}

// Finds image i in this mapping's own list and never in the linked one; getters must have tried
// Follow before they come here. Numbers run from 1 to the list size, so with three images 0 and 4
// are both refused with E_UNEXPECTED. The output is a valid object whenever S_OK is returned.
HRESULT VOQTrnImageMappingImpl::Image(int i, VOQISpecObject_var& image) {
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
  image = own->GetSpecObject(list, i);
  if (!image) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return S_OK;
}

// Gives access to an attribute of image i itself, not of the mapping. On success both access and
// key are non-null, so callers use them without a further test.
HRESULT VOQTrnImageMappingImpl::ImageAttribute(int i, const char* name, VOQISpecAttrAccess_var& access,
                                               VOQISpecAttrKey_var& key) {
  VOQISpecObject_var image;
  if (HRESULT hr = Image(i, image); FAILED(hr)) return hr;
  access = image;
  if (access) key.Attach(access->GetAttrKey(name));
  if (!access || !key) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  return S_OK;
}

// Reads this mapping's own flag without following the link. If the attribute is missing, flag
// keeps the value the caller gave it.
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

// Returns the mapping that should answer instead of this one, or null when this one must answer
// itself: it is already forwarding on this thread, it has no link, the link cannot be read, or the
// linked object is not an image mapping.
VOQITrnImageMapping_var VOQTrnImageMappingImpl::ForwardTarget() {
  if (IsForwarding(this)) {
    // A link of this chain leads back here: this mapping answers for itself.
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  VOQBaseUnknown_var linked;
  // Tested against S_OK and not with FAILED, because "no link" comes back as S_FALSE, which is a
  // success code.
  if (GetLinkedImageMapping(linked) != S_OK) return nullptr;
  return VOQITrnImageMapping_var(linked);
}

// Returns true when the linked mapping was asked, and then status holds its answer, even a
// failure: there is no second try on this mapping's own data. On false, status is untouched and
// the caller goes on with its own attributes.
template <class Call>
bool VOQTrnImageMappingImpl::Follow(HRESULT& status, Call&& call) {
  VOQITrnImageMapping_var linked = ForwardTarget();
  if (!linked) return false;
  // Must come after ForwardTarget, which would otherwise find this mapping in the chain and refuse
  // to forward. With links A to B to A, a read on A marks A and asks B, B marks itself and asks A,
  // and A then finds itself marked and answers from its own data, so the recursion ends.
  ForwardingGuard guard(this);
  status = call(linked.get());
  return true;
}

HRESULT VOQTrnImageMappingImpl::GetNbImages(int& count, const bool& follow) {
  // The count stays -1, with S_OK, when the list attribute is missing; CopyFrom therefore tests
  // the count as well as the status.
  count = -1;
  HRESULT hr = S_OK;
  // The linked mapping is asked with follow set to false, so it counts its own list. Callers that
  // are about to change or number their own images pass false themselves.
  if (follow && Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetNbImages(count, false); })) return hr;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (Attribute("ImageInternal", access, key, __LINE__)) count = access->GetListSize(key);
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetFileCRSIdentifier(int i, VOQUnicodeString& crs) {
  HRESULT hr = S_OK;
  // Once forwarded, the result is S_OK whatever the linked mapping returned, while an own read
  // below passes its status on.
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetFileCRSIdentifier(i, crs); })) return S_OK;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "FileCRSIdentifier", access, key); FAILED(found)) return found;
  return VOQCivilFtrAttrManager(access).GetString(key, crs);
}

// Writes to this mapping's own image, but the activity that decides whether the CRS is kept is
// read through the link. With no active geolocation an empty string replaces the stored CRS, so a
// CRS set before the geolocation is activated has to be set again afterwards.
HRESULT VOQTrnImageMappingImpl::SetFileCRSIdentifier(int i, const VOQUnicodeString& crs) {
  bool active = false;
  // The status is not looked at: active starts as false, and a read that does not turn it on
  // stores an empty CRS.
  GetActiveGeolocation(active);
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "FileCRSIdentifier", access, key); FAILED(found)) return found;
  // Without an active geolocation no corner can be converted, so no CRS is kept.
  return VOQCivilFtrAttrManager(access).SetString(key, active ? crs : VOQUnicodeString());
}

// Writes the four-value list that MigrateImage later turns into separate corner attributes; the
// corner getters do not read this list.
HRESULT VOQTrnImageMappingImpl::SetListCorners(int i, const VOQRawColldouble& corners) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, "ListCorners", access, key); FAILED(found)) return found;
  return VOQCivilFtrAttrManager(access).SetDoubleList(key, corners);
}

// The list is emptied first and a failed read of the list is not reported, so an image without
// stored corners gives an empty list with S_OK. Check the size before indexing.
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

// Shared by the four corner getters once the link has been ruled out; name is the image's
// attribute name and must match it exactly.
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

// The macro turns its argument into both the method names and the attribute name. UpperLeftX gives
// GetUpperLeftX and SetUpperLeftX, both working on the attribute "UpperLeftX", so renaming one
// side alone would break the lookup in ImageAttribute.
VOQ_IMAGE_CORNER(UpperLeftX)
VOQ_IMAGE_CORNER(UpperLeftY)
VOQ_IMAGE_CORNER(LowerRightX)
VOQ_IMAGE_CORNER(LowerRightY)
#undef VOQ_IMAGE_CORNER

HRESULT VOQTrnImageMappingImpl::GetAutoGeneratedImageFlag(int i, int& flag) {
  // Zero is what the caller sees when the image or its attribute cannot be found.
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
  // Binds the seven geolocation attributes to the parameters of the given reference, so that later
  // reads through ReadGeolocation see the reference's current values instead of a copy made now.
  VOQIGLServices_var services = VOQGetGLServices();
  VOQIGLGeolocalisable_var geolocalisable = reference;
  // Testing geolocalisable as well as reference catches an object that exists but cannot carry a
  // geolocation.
  if (!reference || !services || !geolocalisable) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Only a cartesian geolocation has the values the attributes point at.
  VOQIGLExtension_var geolocation;
  geolocalisable->GetGeolocation(geolocation);
  // Any other kind of geolocation, or none, leaves the existing bindings as they are and counts as
  // success.
  if (!VOQIGLCartesian2DExtension_var(geolocation) && !VOQIGLCartesian3DExtension_var(geolocation)) return S_OK;

  const VOQIPLMComponent_var component = reference;
  // Binding stops at the first attribute that fails: those before it are already bound to the new
  // reference, those after it keep what they had. The method still returns S_OK, and only the
  // assertion tells.
  for (const GeolocationAttribute& g : kGeolocationAttributes) {
    VOQISpecAttrAccess_var access;
    VOQISpecAttrKey_var key;
    if (!Attribute(g.name, access, key, __LINE__)) break;
    // The table holds member function pointers, so the call needs the raw interface pointer taken
    // from the smart pointer.
    if (FAILED((services.get()->*g.link)(component, access, key))) {
      __OmyAssertionFailed(kSource, __LINE__);
      break;
    }
  }
  return S_OK;
}

// Decides where geolocation values come from: an imported terrain brings its own through the
// reference it was imported from, and any other terrain leaves the mapping to its own attributes.
// ReadGeolocation calls this before each read, and needs the terrain to be set.
HRESULT VOQTrnImageMappingImpl::GetGeolocationExtension() {
  // The decision is kept in the object, so later reads skip the terrain lookup.
  if (geolocationSource_ != kUndetermined) return S_OK;
  VOQISpecObject_var terrain;
  if (HRESULT hr = GetTerrain(terrain); FAILED(hr)) return hr;
  if (!terrain) return E_UNEXPECTED;
  // A terrain counts as an import when it supports the import interface; the conversion gives null
  // otherwise.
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

// This overload and its two neighbours mirror ReadPointed for the imported case. They use
// importGeolocation_ without a test, so ReadGeolocation must have checked it.
HRESULT VOQTrnImageMappingImpl::ReadImported(GeolocationValue which, bool& value) {
  return which == GeolocationValue::kActive ? importGeolocation_->GetActivity(value) : E_UNEXPECTED;
}

HRESULT VOQTrnImageMappingImpl::ReadImported(GeolocationValue which, VOQUnicodeString& value) {
  return which == GeolocationValue::kCRS ? importGeolocation_->GetCRSIdentifier(value) : E_UNEXPECTED;
}

// Reads a double from the imported extension, trying the 2D interface before the 3D one. Axes and
// azimuth have getters of their own and return directly; the shifts are only offered together, so
// both are fetched and one is picked at the end.
HRESULT VOQTrnImageMappingImpl::ReadImported(GeolocationValue which, double& value) {
  double first = 0.0, second = 0.0, third = 0.0;
  HRESULT hr = E_UNEXPECTED;
  if (VOQIGLCartesian2DExtension_var e2 = importGeolocation_) {
    switch (which) {
      case GeolocationValue::kFirstAxis: return e2->GetFirstAxis(value);
      case GeolocationValue::kSecondAxis: return e2->GetSecondAxis(value);
      case GeolocationValue::kAzimuth: return e2->GetAzimuth(value);
      // Reached for the two origin shifts, since ReadGeolocation selects the double overload only
      // for axes, azimuth and shifts.
      default: hr = e2->GetOriginShifts(first, second);
    }
  } else if (VOQIGLCartesian3DExtension_var e3 = importGeolocation_) {
    switch (which) {
      case GeolocationValue::kFirstAxis: return e3->GetFirstAxis(value);
      case GeolocationValue::kSecondAxis: return e3->GetSecondAxis(value);
      case GeolocationValue::kAzimuth: return e3->GetAzimuth(value);
      // The 3D form returns a third shift, which has no attribute in the mapping and is dropped.
      default: hr = e3->GetOriginShifts(first, second, third);
    }
  } else {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The value is written only on success, so a failure leaves the 0.0 that the getter stored
  // first.
  if (SUCCEEDED(hr)) value = which == GeolocationValue::kFirstShift ? first : second;
  return hr;
}

// Common end of the seven getters, after Follow has declined. T chooses the overload of
// ReadImported or ReadPointed, so which must name a value of that type; a wrong pair compiles and
// comes back as E_UNEXPECTED.
template <class T>
HRESULT VOQTrnImageMappingImpl::ReadGeolocation(GeolocationValue which, T& value) {
  if (HRESULT hr = GetGeolocationExtension(); FAILED(hr)) return hr;
  // Both tests are needed: the source can be set to import while no extension is held, and
  // ReadImported would then go through a null pointer.
  if (geolocationSource_ == kImport && importGeolocation_) return ReadImported(which, value);

  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute(kGeolocationAttributes[static_cast<int>(which)].name, access, key, __LINE__)) return E_FAIL;
  // An attribute bound to no geolocation leaves the value as the getter set it.
  if (!access->IsValuated(key)) return S_OK;
  VOQBaseUnknown_var element;
  // The attribute does not hold the value but points at a parameter, which has to be resolved
  // before the services can read it.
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

// GetAzimuth, for example, sets 0.0, asks the linked mapping's GetAzimuth if there is one, and
// otherwise calls ReadGeolocation with kAzimuth, whose number selects the attribute name and the
// read. Because the output is reset first, an unbound attribute reads as false, an empty string or
// 0.0 with S_OK.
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
  // Both ends are allowed: 1 and 100 are stored, 0 and 101 are refused and the stored quality
  // stays.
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
  // As in GetFileCRSIdentifier, a forwarded read reports S_OK; quality is still -1 if the linked
  // mapping could not set it.
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetImageQuality(quality); })) return S_OK;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("ImageQuality", access, key, __LINE__)) return E_FAIL;
  if (SUCCEEDED(VOQCldFeatAttrManager::GetInteger(access, key, quality))) return S_OK;
  // No stored quality: full resolution for one image, half when several share the texture.
  int count = -1;
  // Reached only when this mapping answers for itself, so its own images are counted.
  GetNbImages(count, false);
  // A count of 0 or 1 gives 100 and a count of 2 or more gives 50. An unknown count of -1 also
  // gives 100.
  quality = count < 2 ? 100 : 50;
  // S_FALSE tells a default from a stored quality. It still passes SUCCEEDED, so CopyFrom accepts
  // the default and stores it in the copy as an explicit value.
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
  // The status is not passed on: flag starts as false, and the caller gets S_OK whether or not a
  // value was stored.
  VOQCldFeatAttrManager::GetBoolean(access, key, flag);
  return S_OK;
}

// Returns the parameter of this mapping's own flag, without following the link, so it can show a
// different value from GetTransparencyFlag on a linked mapping.
HRESULT VOQTrnImageMappingImpl::GetTransparencyFlagParm(VOQIZvrParm_var& parameter) {
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("TransparencyFlag", access, key, __LINE__)) return E_UNEXPECTED;
  return VOQCivilFeatureServices::GetZvrParm(access, key, parameter);
}

// The request lives only in this object: it is not an attribute, so it is not stored with the
// mapping and does not pass through links.
HRESULT VOQTrnImageMappingImpl::SetInterruptRequest(bool request) {
  interrupt_ = request;
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GetInterruptRequest(bool& request) {
  request = interrupt_;
  return S_OK;
}

// Reading the mark also clears it, so one migration is reported to one caller only.
// MigrateLegacyData and MigrateImage set it when they have changed something.
bool VOQTrnImageMappingImpl::TestAndClearMigrated() {
  const bool migrated = migrated_;
  migrated_ = false;
  return migrated;
}

// ---------------------------------------------------------------------------------------
// Links, flags and terrain

HRESULT VOQTrnImageMappingImpl::GetLinkedImageMapping(VOQBaseUnknown_var& linked) {
  // Three results must be told apart: S_OK with a linked object, S_FALSE when none is set, and a
  // failure when the attribute cannot be read. The output is written only for S_OK, so a caller
  // testing SUCCEEDED alone could use an empty pointer.
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("LinkedImageMapping", access, key, __LINE__)) return E_FAIL;
  VOQISpecObject_var target;
  if (HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access, key, target); FAILED(hr)) return hr;
  if (!target) return S_FALSE;
  linked = target;
  return S_OK;
}

// Stores the link after walking the target's own chain, because a cycle through this mapping would
// leave no mapping that clearly owns the answer. If this is A and B links to C and C to A, then
// linking A to B is refused when the walk reaches A, and the old link is kept.
HRESULT VOQTrnImageMappingImpl::SetLinkedImageMapping(const VOQISpecObject_var& target) {
  VOQITrnImageMapping_var mapping = target;
  if (!target || !mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Refuse this mapping and any target whose chain of links comes back to it; a stored
  // cycle further on ends the walk at the first mapping met twice.
  const VOQISpecObject_var self = this;
  // Addresses already walked. If B links to C and C back to B, the walk from B records both, meets
  // B again and stops; this mapping is not part of that cycle, so the link is accepted.
  std::vector<const VOQBaseUnknown*> met;
  VOQISpecObject_var current = target;
  while (current && std::find(met.begin(), met.end(), current.get()) == met.end()) {
    // Both sides were converted to the same interface, which is what makes comparing the raw
    // pointers meaningful.
    if (current.get() == self.get()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return E_UNEXPECTED;
    }
    met.push_back(current.get());
    VOQITrnImageMapping_var step = current;
    VOQBaseUnknown_var next;
    // The walk ends with a null object when the current one is not a mapping, has no link or
    // cannot be read.
    current = (step && step->GetLinkedImageMapping(next) == S_OK) ? VOQISpecObject_var(next) : VOQISpecObject_var();
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (!Attribute("LinkedImageMapping", access, key, __LINE__)) return E_FAIL;
  return VOQCivilFtrAttrManager::SetSpecObject(access, key, target);
}

// The former mapping is read before the attribute is unset, since it could not be found
// afterwards, and its propagate flag is updated last, once the link is gone. Having no link is not
// an error.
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

// Unlike a missing link, an empty terrain is a failure. MigrateLegacyData relies on this to notice
// a mapping that has no terrain yet, and the output is left alone in that case.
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
// Images' documents and files

HRESULT VOQTrnImageMappingImpl::AddImage(const VOQVar<VOQIPLMDmtDocument>& document) {
  // Adds an image for the document in three stages: create the image object, link its file
  // attribute to the document, then put it in the list. Its CRS and corners are left to the
  // caller, as CopyFrom does.
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var list;
  if (!document) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_FAIL;
  }
  if (!Attribute("ImageInternal", access, list, __LINE__)) return E_FAIL;
  const VOQISpecObject_var self = this;
  VOQITrnFactory_var factory;
  factory.Attach(VOQTrnFeatureServices::GetTrnFactory(self));
  VOQISpecObject_var image = factory ? factory->CreateImageMappingInternal(self) : nullptr;
  VOQISpecAttrAccess_var imageAccess = image;
  VOQISpecAttrKey_var file;
  if (imageAccess) file.Attach(imageAccess->GetAttrKey("ImageFile"));
  if (!image || !imageAccess || !file) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_FAIL;
  }
  VOQBaseUnknown_var link;
  // The order matters: the link must exist before it can be set on the attribute, and the
  // attribute is synchronized only once it holds the link. Evaluation stops at the first failure.
  if (FAILED(VOQOmbUniversalLinkFactory::Create(document->GetImpl(), link)) ||
      FAILED(imageAccess->SetPointedElement(file, link)) ||
      FAILED(VOQOsmExternalServices::Synchronize(imageAccess, file, 0))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_FAIL;
  }
  // Done last, so an image whose link failed never gets into the list. CopyFrom takes the count
  // after this call as the new image's number, so the image has to go to the end of the list.
  HRESULT hr = VOQCivilFtrAttrManager::AddSpecObjectInList(access, list, image, 0);
  if (FAILED(hr)) __OmyAssertionFailed(kSource, __LINE__);
  return hr;
}

// Fails without an assertion, because an image whose document cannot be found is a normal case for
// the callers that list or reorder images. The output is set only on success.
HRESULT VOQTrnImageMappingImpl::ImageDocument(const VOQISpecObject_var& image, VOQBaseUnknown_var& document) {
  VOQISpecAttrAccess_var access = image;
  VOQISpecAttrKey_var file;
  if (access) file.Attach(access->GetAttrKey("ImageFile"));
  if (!access || !file) return E_FAIL;
  VOQBaseUnknown_var element;
  if (FAILED(VOQCivilFeatureServices::GetExternalElement(access, file, element)) || !element) return E_FAIL;
  document = element;
  return S_OK;
}

// Pairs each document with the number of its image, which a plain list would lose. With three
// images of which the second has no document, the result holds numbers 1 and 3, and the caller can
// still ask for the CRS and corners of image 3.
HRESULT VOQTrnImageMappingImpl::ListImageDocuments(std::vector<std::pair<int, VOQBaseUnknown_var>>& documents) {
  documents.clear();
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) {
        // A mapping of this module lists its images' documents with their image numbers;
        // another implementation's documents are taken in image order.
        if (auto* impl = dynamic_cast<VOQTrnImageMappingImpl*>(m)) return impl->ListImageDocuments(documents);
        // Only the public list is available here, so the position in it stands in for the image
        // number.
        VOQListValVOQBaseUnknown_var listed;
        HRESULT status = m->GetImageDocuments(listed);
        for (int k = 1; k <= listed.Size(); ++k) documents.emplace_back(k, listed[k]);
        return status;
      }))
    return hr;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var list;
  if (!Attribute("ImageInternal", access, list, __LINE__)) return E_FAIL;
  VOQListValVOQISpecObject_var images;
  if (HRESULT read = VOQCivilFtrAttrManager::GetSpecObjectList(access, list, images, VOQISpecObject::ClassId());
      FAILED(read))
    return read;
  // An image whose document is gone is passed over.
  for (int k = 1; k <= images.Size(); ++k) {
    VOQBaseUnknown_var document;
    // The number stored is k, not the size of the result, so the gap left by a skipped image stays
    // visible.
    if (SUCCEEDED(ImageDocument(images[k], document))) documents.emplace_back(k, document);
  }
  return S_OK;
}

// Drops the image numbers, so a position in this list equals the image number only when each image
// has its document. Code that goes on to address images by number needs ListImageDocuments
// instead.
HRESULT VOQTrnImageMappingImpl::GetImageDocuments(VOQListValVOQBaseUnknown_var& documents) {
  documents.RemoveAll();
  std::vector<std::pair<int, VOQBaseUnknown_var>> indexed;
  HRESULT hr = ListImageDocuments(indexed);
  for (const auto& [k, document] : indexed) documents.Append(document);
  return hr;
}

// Reorders this mapping's own images to match a list of file names. The new list is built
// completely in memory and written in one go, so any mismatch found on the way leaves the stored
// order untouched. A mismatch returns S_OK with an assertion; an empty list is refused with
// E_UNEXPECTED.
HRESULT VOQTrnImageMappingImpl::ReorderImages(const VOQListValVOQUnicodeString& fileNames) {
  if (fileNames.Size() == 0) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var list;
  if (!Attribute("ImageInternal", access, list, __LINE__)) return E_FAIL;
  VOQListValVOQISpecObject_var images;
  if (HRESULT hr = VOQCivilFtrAttrManager::GetSpecObjectList(access, list, images, VOQISpecObject::ClassId());
      FAILED(hr))
    return hr;
  // Equal sizes are what guarantee that, once each image has found its own place, no place is left
  // empty.
  if (images.Size() != fileNames.Size()) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }
  // Image k goes where its file name stands in the given list; images of one name keep
  // their order (the j-th image named n takes the place of the j-th n of the list). A list
  // that is not the images' names in some order moves nothing.
  VOQListValVOQISpecObject_var reordered;
  // Sized in advance because images are put in at their target places, not one after the other.
  reordered.Resize(images.Size());
  // Counts from 0 while names and images count from 1, hence the minus one at each use.
  std::vector<bool> taken(static_cast<std::size_t>(fileNames.Size()), false);
  // With images a, b, a and the list a, a, b, the first image takes place 1, b takes place 3, and
  // the second a takes place 2 because place 1 is taken. The result is images 1, 3, 2.
  for (int k = 1; k <= images.Size(); ++k) {
    VOQBaseUnknown_var document;
    VOQUnicodeString name;
    if (SUCCEEDED(ImageDocument(images[k], document)))
      name = VOQTrnImageMappingServices::GetFileName(VOQILinkableObject_var(document));
    // Zero means that no place has been found, and it also stops the search at the first free
    // match, which is what keeps images of the same name in order.
    int p = 0;
    for (int candidate = 1; candidate <= fileNames.Size() && !p; ++candidate)
      if (!taken[candidate - 1] && !name.IsNull() && fileNames[candidate] == name) p = candidate;
    // An image without a readable document has a null name and matches nothing, so a single such
    // image stops the whole reordering.
    if (!p) {
      __OmyAssertionFailed(kSource, __LINE__);
      return S_OK;
    }
    taken[p - 1] = true;
    reordered[p] = images[k];
  }
  if (HRESULT hr = VOQCivilFtrAttrManager::SetSpecObjectList(access, list, reordered); FAILED(hr)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return hr;
  }
  return S_OK;
}

namespace {
// Whether a document's identifier can name a file of the temporary directory: a plain name,
// never one that climbs out of it or names a folder.
bool IsPlainFileName(const std::string& name) {
  // The length 3 is passed because the set itself contains a null character, at which a plain
  // literal would end. "plan.1" is accepted, while "a/b", "a\b" and ".." are not.
  return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}
}  // namespace

// Gives a temporary path for image i and the file name of its document. With extract the document
// is written to a new file; without it the path is only composed. Both outputs are set at the very
// end, so a problem with the document or the directory leaves them empty while S_OK is returned:
// callers must test path.
HRESULT VOQTrnImageMappingImpl::GetImageFilePath(int i, bool extract, VOQUnicodeString& path, VOQUnicodeString& name,
                                                 const bool& timeStamp) {
  path = VOQUnicodeString();
  name = VOQUnicodeString();
  HRESULT hr = S_OK;
  if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->GetImageFilePath(i, extract, path, name, timeStamp); }))
    return S_OK;
  VOQISpecObject_var image;
  if (HRESULT found = Image(i, image); FAILED(found)) return found;
  VOQBaseUnknown_var element;
  VOQIPLMDmtDocument_var document;
  // A failure leaves document null, which the combined test below reports.
  if (SUCCEEDED(ImageDocument(image, element))) document = element;
  VOQUnicodeString documentName;
  VOQListValVOQUnicodeString values;
  VOQUnicodeString extension;
  // The values come back in the order asked for and count from 1, so values[1] is the identifier
  // and values[2] the mime type. The size test stands before the use of values[2] for that reason.
  if (!document || FAILED(document->GetFileName(documentName)) ||
      FAILED(document->GetAttributes({"PLM_ExternalID", "V_PrimaryMimetype"}, values)) || values.Size() != 2 ||
      FAILED(VOQStreamDescriptorServices::GetFileExtension(values[2], extension))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }
  const std::string identifier = values[1].str();
  // The identifier becomes part of a path, so it is checked before the name is built from it.
  if (!IsPlainFileName(identifier)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }
  std::string fileName = identifier;
  // For identifier IMG1 and extension png, a stamped extraction gives IMG1_TMP_ followed by twelve
  // digits of date and time and then .png; all other calls give IMG1.png. The stamp is ignored
  // when nothing is extracted.
  if (extract && timeStamp) fileName += "_TMP_" + VOQTime::GetCurrentTime().ConvertToString("%y%m%d%H%M%S");
  fileName += "." + extension.str();
  std::string copy;
  if (extract) {
    // Each copy is a new file of its own folder in the private temporary directory, so that
    // two copies never share a name; a copy that cannot be written is removed.
    copy = VOQSysTemporaryDirectory::MakeFile(fileName, kCopyOwner);
    if (copy.empty()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return S_OK;
    }
    if (FAILED(document->WriteFile(copy))) {
      // Removes what MakeFile created, so a failed write leaves no partial file behind.
      VOQSysTemporaryDirectory::Remove(copy);
      __OmyAssertionFailed(kSource, __LINE__);
      return S_OK;
    }
  } else {
    // Nothing is written on this branch and the file need not exist; the name is simply placed in
    // the directory itself.
    const std::string directory = VOQSysTemporaryDirectory::GetPath();
    if (directory.empty()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return S_OK;
    }
    copy = directory + "/" + fileName;
  }
  path = copy;
  // This is the document's own file name, not the name of the temporary file in path. An empty one
  // raises an assertion but the path is still returned.
  name = documentName;
  if (name.IsNull()) __OmyAssertionFailed(kSource, __LINE__);
  return S_OK;
}

// Takes the image out of this mapping's own list. The images after it move down by one, so numbers
// held by a caller are out of date afterwards.
HRESULT VOQTrnImageMappingImpl::RemoveImage(int i) {
  VOQISpecObject_var image;
  if (HRESULT hr = Image(i, image); FAILED(hr)) return hr;
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var list;
  if (!Attribute("ImageInternal", access, list, __LINE__)) return E_UNEXPECTED;
  return access->RemovePosition(list, i);
}

// ---------------------------------------------------------------------------------------
// Corner parameters and the legacy corners

// The four corners, in the order the legacy list holds them.
constexpr const char* kCorners[] = {"UpperLeftX", "UpperLeftY", "LowerRightX", "LowerRightY"};

// Each fetch also refreshes the parameter's title and display format, so they follow a renamed
// file or a changed CRS. The output is set only when everything has succeeded.
HRESULT VOQTrnImageMappingImpl::GetCornerParm(int i, const char* corner, VOQIZvrParm_var& parameter) {
  if (!corner || !*corner || i < 1) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var key;
  if (HRESULT found = ImageAttribute(i, corner, access, key); FAILED(found)) return found;
  VOQIZvrParm_var fetched;
  if (HRESULT hr = VOQCivilFeatureServices::GetZvrParm(access, key, fetched); FAILED(hr)) return hr;
  if (!fetched) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The image object is recovered from its attribute access, since ImageAttribute does not return
  // it separately.
  if (HRESULT hr = UpdateCornerParm(VOQISpecObject_var(access), fetched, corner); FAILED(hr)) return hr;
  parameter = fetched;
  return S_OK;
}

// Sets the title first and the display format second. Missing arguments are an error, but a
// missing document or an unusable CRS only ends the work early with S_OK: the parameter then keeps
// its former format, and without a document its former title too.
HRESULT VOQTrnImageMappingImpl::UpdateCornerParm(const VOQISpecObject_var& image, const VOQIZvrParm_var& parameter,
                                                 const char* corner) {
  VOQISpecAttrAccess_var access = image;
  if (!image || !parameter || !corner || !*corner || !access) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQBaseUnknown_var document;
  VOQILinkableObject_var linkable;
  if (SUCCEEDED(ImageDocument(image, document))) linkable = document;
  if (!linkable) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }

  // Title: the parameter's path less its last piece, then the corner's text for the file.
  const std::string full = parameter->GetPathName(nullptr).str();
  const std::size_t last = full.rfind('\\');
  std::string title = last == std::string::npos ? full : full.substr(0, last + 1);
  const VOQUnicodeString fileName = VOQTrnImageMappingServices::GetFileName(linkable);
  // The file name is the single argument inserted into the catalog message, which tells the same
  // corner of different images apart.
  title += VOQMsgCatalog::BuildMessage(kFeatureCatalog, corner, &fileName, 1).str();
  parameter->SetName(title);

  // Format: in feet when the corner's axis is in feet (EPSG unit 9003), else in metres.
  VOQUnicodeString crs;
  // The CRS is read through the link like any other geolocation value. Without one there is no
  // unit to choose, and the title set above remains.
  if (FAILED(GetReferencedCRSIdentifier(crs))) return S_OK;
  VOQIGLServices_var services = VOQGetGLServices();
  VOQIGLCRS_var system;
  VOQRawCollint codes;
  // Each step uses the result of the one before, and the size is tested because the codes are
  // indexed from 1 up to 2.
  if (!services || FAILED(services->GetCRS(crs, system)) || FAILED(services->GetAxisUnitCodes(system, codes)) ||
      codes.Size() < 2) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }
  const std::string name = corner;
  const int axis = (name == "UpperLeftX" || name == "UpperLeftY") ? 1 : (name == "LowerRightX" || name == "LowerRightY") ? 2 : 0;
  if (!axis || codes[axis] == -1) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }
  VOQETrnImageMappingFormat* made = VOQETrnImageMappingFormat::Create(codes[axis] == 9003 ? "FOOT" : "METER");
  VOQBaseUnknown_var keep;
  // Takes over the reference that Create returned, so the object is released on every way out,
  // including the one where it does not offer the format interface.
  keep.Attach(made);
  VOQIParmFormat_var format = made;
  if (!format) {
    __OmyAssertionFailed(kSource, __LINE__);
    return S_OK;
  }
  parameter->SetDisplayFormat(format);
  return S_OK;
}

// All four must hold a value. An image with only some of them counts as not converted, and
// MigrateImage works through it again from the start.
bool VOQTrnImageMappingImpl::HasCornerParms(const VOQISpecObject_var& image) {
  VOQISpecAttrAccess_var access = image;
  if (!access) return false;
  for (const char* corner : {"UpperLeftY", "UpperLeftX", "LowerRightX", "LowerRightY"}) {
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey(corner));
    if (!key || !access->IsValuated(key)) return false;
  }
  return true;
}

#define VOQ_CORNER_PARM(Corner)                                                                          \
  HRESULT VOQTrnImageMappingImpl::Get##Corner##Parm(int i, VOQIZvrParm_var& parameter) {                 \
    HRESULT hr = S_OK;                                                                                   \
    if (Follow(hr, [&](VOQITrnImageMapping* m) { return m->Get##Corner##Parm(i, parameter); })) return hr; \
    return GetCornerParm(i, #Corner, parameter);                                                         \
  }

// Reading a corner parameter through a link refreshes the title and format on the linked mapping's
// parameter, since GetCornerParm runs there. The output is not cleared first, unlike in the value
// getters.
VOQ_CORNER_PARM(UpperLeftX)
VOQ_CORNER_PARM(UpperLeftY)
VOQ_CORNER_PARM(LowerRightX)
VOQ_CORNER_PARM(LowerRightY)
#undef VOQ_CORNER_PARM

HRESULT VOQTrnImageMappingImpl::MigrateLegacyData() {
  // Fills in a missing terrain, then moves the listed corners of the images into separate
  // attributes. It can be repeated: a stored terrain is kept and an image that already has its
  // four corners is skipped.
  HRESULT hr = S_OK;
  VOQISpecObject_var terrain;
  // A mapping without a stored terrain takes the object it extends as its terrain. If there is no
  // such object, the images are not touched either.
  if (FAILED(GetTerrain(terrain))) {
    const VOQISpecObject_var extended = VOQCivilFeatureServices::GetExtendedObject(VOQISpecObject_var(this));
    if (!extended) {
      __OmyAssertionFailed(kSource, __LINE__);
      return S_OK;
    }
    if (SUCCEEDED(hr = SetTerrain(extended))) migrated_ = true;
  }
  VOQISpecAttrAccess_var access;
  VOQISpecAttrKey_var list;
  if (!Attribute("ImageInternal", access, list, __LINE__)) return E_FAIL;
  VOQListValVOQISpecObject_var images;
  if (HRESULT read = VOQCivilFtrAttrManager::GetSpecObjectList(access, list, images, VOQISpecObject::ClassId());
      FAILED(read))
    return read;
  for (int k = 1; k <= images.Size(); ++k) hr = MigrateImage(images[k]);
  return hr;
}

// Converts one image from the corner list to four parameters, each given its title and format on
// the way. The steps for a corner depend on each other: the value is set first, then its parameter
// is fetched, then updated.
HRESULT VOQTrnImageMappingImpl::MigrateImage(const VOQISpecObject_var& image) {
  if (HasCornerParms(image)) return S_OK;
  VOQISpecAttrAccess_var access = image;
  VOQISpecAttrKey_var legacy;
  if (access) legacy.Attach(access->GetAttrKey("ListCorners"));
  if (!access || !legacy) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VOQRawColldouble corners;
  VOQCivilFtrAttrManager(access).GetDoubleList(legacy, corners);
  // An empty or incomplete list cannot be assigned to the corners, so nothing is written and the
  // list stays as it is.
  if (corners.Size() != 4) return E_FAIL;
  for (int c = 0; c < 4; ++c) {
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey(kCorners[c]));
    // Corner names count from 0 and the list from 1. The list 100, 200, 300, 400 gives UpperLeftX
    // 100, UpperLeftY 200, LowerRightX 300 and LowerRightY 400.
    HRESULT hr = key ? VOQCivilFeatureServices::SetZvrDoubleValue(access, key, corners[c + 1], 1) : E_UNEXPECTED;
    VOQIZvrParm_var parameter;
    if (SUCCEEDED(hr)) hr = VOQCivilFeatureServices::GetZvrParm(access, key, parameter);
    if (SUCCEEDED(hr)) hr = UpdateCornerParm(image, parameter, kCorners[c]);
    if (FAILED(hr)) {
      __OmyAssertionFailed(kSource, __LINE__);
      return hr;
    }
  }
  // The list is dropped only after all four corners are stored, so a failure in the loop does not
  // lose the values.
  HRESULT hr = access->UnsetAttributeValue(legacy);
  if (SUCCEEDED(hr)) migrated_ = true;
  return hr;
}

// Replaces this mapping's settings and images with those of the source. Everything that can fail
// as a whole is read before the old images are removed, so such a failure leaves them in place,
// though quality and flags may already have changed. The source's getters follow its link, so a
// linked source is copied with the values it shows.
HRESULT VOQTrnImageMappingImpl::CopyFrom(const VOQBaseUnknown_var& source) {
  VOQITrnImageMapping_var from = source;
  if (!from) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  int quality = -1;
  bool transparency = false;
  HRESULT hr = from->GetImageQuality(quality);
  if (SUCCEEDED(hr)) hr = SetImageQuality(quality);
  if (SUCCEEDED(hr)) hr = from->GetTransparencyFlag(transparency);
  if (SUCCEEDED(hr)) hr = SetTransparencyFlag(transparency);
  // The propagate flag is not taken from the source; the copy starts with it off.
  if (SUCCEEDED(hr)) hr = SetPropagateFlag(false);
  // The source's documents with the numbers of the images they belong to, so that each image
  // is copied with its own CRS and corners even when an earlier image lost its document.
  std::vector<std::pair<int, VOQBaseUnknown_var>> documents;
  if (SUCCEEDED(hr)) {
    if (auto* impl = dynamic_cast<VOQTrnImageMappingImpl*>(from.get())) {
      hr = impl->ListImageDocuments(documents);
    } else {
      VOQListValVOQBaseUnknown_var listed;
      hr = from->GetImageDocuments(listed);
      for (int k = 1; k <= listed.Size(); ++k) documents.emplace_back(k, listed[k]);
    }
  }
  int count = -1;
  if (SUCCEEDED(hr)) hr = GetNbImages(count, false);
  // GetNbImages can return S_OK with -1, so the count is tested as well, and a success status is
  // turned into E_FAIL for the caller.
  if (FAILED(hr) || count < 0) {
    __OmyAssertionFailed(kSource, __LINE__);
    return FAILED(hr) ? hr : E_FAIL;
  }
  // Runs from the last image to the first so that the remaining numbers stay valid. Going upwards,
  // removing image 1 of three would make the old image 2 the new image 1, and it would be missed.
  for (int k = count; k >= 1; --k)
    if (FAILED(RemoveImage(k))) __OmyAssertionFailed(kSource, __LINE__);

  using Corner = HRESULT (VOQITrnImageMapping::*)(int, double&);
  using SetCorner = HRESULT (VOQITrnImageMapping::*)(int, const double&);
  // Each getter stands next to its setter, so that one loop can carry a value from the source's
  // image k to the new image.
  const std::pair<Corner, SetCorner> corners[] = {
      {&VOQITrnImageMapping::GetUpperLeftX, &VOQITrnImageMapping::SetUpperLeftX},
      {&VOQITrnImageMapping::GetUpperLeftY, &VOQITrnImageMapping::SetUpperLeftY},
      {&VOQITrnImageMapping::GetLowerRightX, &VOQITrnImageMapping::SetLowerRightX},
      {&VOQITrnImageMapping::GetLowerRightY, &VOQITrnImageMapping::SetLowerRightY},
  };
  // The setters are pointers to members of the interface, so they are called through an interface
  // pointer to this object.
  const VOQITrnImageMapping_var self = this;
  // Each source image is tried once: one that fails is reported and the copy goes on.
  for (const auto& [k, document] : documents) {
    if (FAILED(AddImage(VOQIPLMDmtDocument_var(document)))) {
      __OmyAssertionFailed(kSource, __LINE__);
      continue;
    }
    // The new image is the last one, so the count of this mapping's own list is its number. It can
    // differ from k: if the source's image 2 lost its document, its image 3 becomes image 2 here.
    int added = -1;
    GetNbImages(added, false);
    VOQUnicodeString crs;
    // Both steps must succeed. SetFileCRSIdentifier stores the CRS only if this mapping has an
    // active geolocation and otherwise stores an empty one, which still counts as copied.
    bool copied = SUCCEEDED(from->GetFileCRSIdentifier(k, crs)) && SUCCEEDED(SetFileCRSIdentifier(added, crs));
    for (const auto& [get, set] : corners) {
      double value = 0.0;
      // After the first failure the remaining corners are skipped. The image stays in the list
      // with what it had received until then.
      copied = copied && SUCCEEDED((from.get()->*get)(k, value)) && SUCCEEDED((self.get()->*set)(added, value));
    }
    if (!copied) __OmyAssertionFailed(kSource, __LINE__);
  }
  // Problems with single images are visible only as assertions; the caller can compare the number
  // of images to notice one that could not be added.
  return S_OK;
}

HRESULT VOQTrnImageMappingImpl::GenerateFaceTextureImage(std::array<unsigned char, 4>, TrnIMBlendMode,
                                                         std::array<float, 3>, const std::vector<VOQMathPoint>&,
                                                         const VOQMathPoint&, VOQFace*, VOQPixelImage*&) {
  // Not supported by this implementation; the output image pointer is left as the caller set it,
  // so the status must be tested before it is used.
  return E_NOTIMPL;
}
HRESULT VOQTrnImageMappingImpl::GenerateOutlineTextureImage(std::array<unsigned char, 4>, TrnIMBlendMode,
                                                            std::array<float, 3>, const std::vector<VOQMathPoint>&,
                                                            const VOQMathPoint&, VOQPixelImage*&) {
  return E_NOTIMPL;
}
