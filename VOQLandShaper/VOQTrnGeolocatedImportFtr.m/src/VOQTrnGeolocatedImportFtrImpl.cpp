/*
 * Gives the feature its geolocation values by following links rather than holding copies:
 * attributes on the feature point to elements of a geolocation, and the geolocation services read
 * the values from there. The constructor fetches the attribute access and the keys that the other
 * methods work through. LinkGeolocation sets the links for a 2-D or 3-D reference, the getters
 * follow them, and SynchronizeGeolocation checks that the third-axis links still suit the kind of
 * geolocation and can rebuild them. The file's CRS identifier stands apart as a plain string on
 * the feature, which linking and relinking leave alone.
 */
#include "VOQTrnGeolocatedImportFtrImpl.h"

#include "VOQCivilFeatureServices.h"
#include "VOQFeatureAttributes.h"
#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQOsmExternalServices.h"

VOQModuleClass(VOQTrnGeolocatedImportFtrImpl, VOQITrnGeolocatedImport, "TrnGeolocatedImport",
               TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnGeolocatedImport, VOQTrnGeolocatedImportFtrImpl)

namespace {

// Position k must name the attribute of key k, since the constructor looks up keys_[k] by it. The
// linking loops run from kActiveGeolocation to kThirdAxisOriginShift, so a new linked value
// belongs inside that range and a plain one, such as FileCRSIdentifier, after it.
constexpr const char* kKeyNames[VOQTrnGeolocatedImportFtrImpl::kKeyCount] = {
    "ActiveGeolocation",    "ReferencedCRSIdentifier", "FirstAxis",
    "SecondAxis",           "ThirdAxis",               "Azimuth",
    "FirstAxisOriginShift", "SecondAxisOriginShift",   "ThirdAxisOriginShift",
    "FileCRSIdentifier"};

// The link operation of value `value` (a key position up to the third-axis shift).
HRESULT LinkValue(VOQIGLServices& services, int value, const VOQIPLMComponent_var& component,
                  VOQISpecAttrAccess* access, VOQISpecAttrKey* key) {
  using Impl = VOQTrnGeolocatedImportFtrImpl;
  switch (value) {
    case Impl::kActiveGeolocation: return services.LinkActiveGeolocation(component, access, key);
    case Impl::kReferencedCRSIdentifier: return services.LinkReferencedCRSIdentifier(component, access, key);
    case Impl::kFirstAxis: return services.LinkFirstAxis(component, access, key);
    case Impl::kSecondAxis: return services.LinkSecondAxis(component, access, key);
    case Impl::kThirdAxis: return services.LinkThirdAxis(component, access, key);
    case Impl::kAzimuth: return services.LinkAzimuth(component, access, key);
    case Impl::kFirstAxisOriginShift: return services.LinkFirstAxisOriginShift(component, access, key);
    case Impl::kSecondAxisOriginShift: return services.LinkSecondAxisOriginShift(component, access, key);
    case Impl::kThirdAxisOriginShift: return services.LinkThirdAxisOriginShift(component, access, key);
    // Reached by a key that has no link operation, such as kFileCRSIdentifier.
    default: return E_FAIL;
  }
}

bool IsThirdDimension(int value) {
  return value == VOQTrnGeolocatedImportFtrImpl::kThirdAxis ||
         value == VOQTrnGeolocatedImportFtrImpl::kThirdAxisOriginShift;
}

// The kind of the geolocation of `object`: 2 or 3, or 0 when it has neither kind (or none).
int DimensionOf(const VOQIGLGeolocalisable_var& geolocalisable) {
  // Stays null when there is no geolocation, so both casts below give null and the result is 0.
  VOQIGLExtension_var extension;
  geolocalisable->GetGeolocation(extension);
  if (VOQIGLCartesian2DExtension_var(extension)) return 2;
  if (VOQIGLCartesian3DExtension_var(extension)) return 3;
  return 0;
}

}  // namespace

VOQTrnGeolocatedImportFtrImpl::VOQTrnGeolocatedImportFtrImpl() {
  access_ = VOQFeatureAttributes::AccessOf(this);
  // Without an attribute access the loop ends at once and no key is looked up.
  for (int k = 0; k < kKeyCount && access_; ++k) keys_[k] = VOQFeatureAttributes::Key(access_, kKeyNames[k]);
}

VOQTrnGeolocatedImportFtrImpl::~VOQTrnGeolocatedImportFtrImpl() = default;

// Reads a value through an existing link; `read` is the services' member function for that value.
// A missing link is a failure here and is not repaired, unlike in LazyRead. The value is reset
// first, so a failed lookup leaves zero, false or an empty text and not the caller's old content.
template <class T, class Read>
HRESULT VOQTrnGeolocatedImportFtrImpl::PlainRead(Key key, T& value, Read read) {
  value = T();
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQBaseUnknown_var element;
  HRESULT hr = VOQCivilFeatureServices::GetPointedElement(access_, keys_[key], element);
  if (SUCCEEDED(hr)) return ((*services).*read)(VOQIZvrObject_var(element), value);
  return hr;
}

// Like PlainRead, but a missing link is made on the spot, so calling such a getter can change the
// feature. It relies on FirstAxis being linked already; if that lookup fails too, its error is
// returned and the value stays 0.
template <class Read, class Link>
HRESULT VOQTrnGeolocatedImportFtrImpl::LazyRead(Key key, double& value, Read read, Link link) {
  value = 0.0;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQBaseUnknown_var element;
  HRESULT hr = VOQCivilFeatureServices::GetPointedElement(access_, keys_[key], element);
  if (FAILED(hr)) {
    // The attribute points nowhere yet: link it to the geolocation "FirstAxis" follows.
    VOQBaseUnknown_var first;
    hr = VOQCivilFeatureServices::GetPointedElement(access_, keys_[kFirstAxis], first);
    if (SUCCEEDED(hr)) {
      hr = ((*services).*link)(VOQIPLMComponent_var(first), access_, keys_[key]);
      // The read below then uses this element directly, without following the new link.
      element = first;
    }
  }
  if (SUCCEEDED(hr)) return ((*services).*read)(VOQIZvrObject_var(element), value);
  return hr;
}

// Links the values to `reference`, which must carry a 2-D or 3-D geolocation. A 3-D one gets nine
// links, a 2-D one seven, as ThirdAxis and ThirdAxisOriginShift are skipped. The first failing
// link ends the loop, and the links made before it stay.
HRESULT VOQTrnGeolocatedImportFtrImpl::LinkGeolocation(VOQBaseUnknown* reference) {
  if (!reference) return E_FAIL;
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services) return E_FAIL;
  VOQIGLGeolocalisable_var geolocalisable = reference;
  if (!geolocalisable) return E_FAIL;
  const int dimension = DimensionOf(geolocalisable);
  if (dimension == 0) return E_FAIL;
  const VOQIPLMComponent_var component = reference;
  HRESULT hr = S_OK;
  for (int v = kActiveGeolocation; v <= kThirdAxisOriginShift; ++v) {
    if (dimension == 2 && IsThirdDimension(v)) continue;
    hr = LinkValue(*services, v, component, access_, keys_[v]);
    if (FAILED(hr)) return hr;
  }
  return hr;
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetFirstAxis(double& value) {
  return PlainRead(kFirstAxis, value, &VOQIGLServices::ReadFirstAxis);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetSecondAxis(double& value) {
  return PlainRead(kSecondAxis, value, &VOQIGLServices::ReadSecondAxis);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetThirdAxis(double& value) {
  return PlainRead(kThirdAxis, value, &VOQIGLServices::ReadThirdAxis);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetActiveGeolocation(bool& value) {
  return PlainRead(kActiveGeolocation, value, &VOQIGLServices::ReadActiveGeolocation);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetReferencedCRSIdentifier(VOQUnicodeString& identifier) {
  return PlainRead(kReferencedCRSIdentifier, identifier, &VOQIGLServices::ReadReferencedCRSIdentifier);
}

// The angle is in degrees; the build turns it into radians before comparing or rotating.
HRESULT VOQTrnGeolocatedImportFtrImpl::GetAzimuth(double& degrees) {
  return LazyRead(kAzimuth, degrees, &VOQIGLServices::ReadAzimuth, &VOQIGLServices::LinkAzimuth);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetFirstAxisOriginShift(double& value) {
  return LazyRead(kFirstAxisOriginShift, value, &VOQIGLServices::ReadFirstAxisOriginShift,
                  &VOQIGLServices::LinkFirstAxisOriginShift);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetSecondAxisOriginShift(double& value) {
  return LazyRead(kSecondAxisOriginShift, value, &VOQIGLServices::ReadSecondAxisOriginShift,
                  &VOQIGLServices::LinkSecondAxisOriginShift);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetThirdAxisOriginShift(double& value) {
  return LazyRead(kThirdAxisOriginShift, value, &VOQIGLServices::ReadThirdAxisOriginShift,
                  &VOQIGLServices::LinkThirdAxisOriginShift);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::SetFileCRSIdentifier(const VOQUnicodeString& identifier) {
  if (!access_ || !keys_[kFileCRSIdentifier]) return E_FAIL;
  return access_->SetString(keys_[kFileCRSIdentifier], identifier, 0);
}

HRESULT VOQTrnGeolocatedImportFtrImpl::GetFileCRSIdentifier(VOQUnicodeString& identifier) {
  if (!access_ || !keys_[kFileCRSIdentifier]) return E_FAIL;
  identifier = access_->GetString(keys_[kFileCRSIdentifier], 0);
  // An empty identifier counts as a failure, which the build reports as a missing file CRS.
  return identifier.IsNull() ? E_FAIL : S_OK;
}

// Returns S_OK when the links suit the geolocation's kind. When they don't, `apply` false only
// reports it with E_FAIL, the same code as for a missing geolocation, and `apply` true relinks
// everything.
HRESULT VOQTrnGeolocatedImportFtrImpl::SynchronizeGeolocation(const bool& apply) {
  VOQIGLServices_var services = VOQGetGLServices();
  if (!services || !access_) return E_FAIL;
  // The element behind "ActiveGeolocation" stands for the geolocated reference; whether it
  // could be looked up shows in whether there is one.
  VOQBaseUnknown_var element;
  VOQCivilFeatureServices::GetPointedElement(access_, keys_[kActiveGeolocation], element);
  if (!element) return E_FAIL;
  VOQIGLGeolocalisable_var geolocalisable = element;
  if (!geolocalisable) return E_FAIL;
  const int dimension = DimensionOf(geolocalisable);
  if (dimension == 0) return E_FAIL;

  bool outOfDate = false;
  double value = 0.0;
  if (dimension == 3) {
    // Both are read: the second may make its lazy link.
    const bool third = FAILED(GetThirdAxis(value));
    const bool shift = FAILED(GetThirdAxisOriginShift(value));
    outOfDate = third || shift;
  } else {
    // A 2-D geolocation: a third-axis attribute must neither be linked to a value that is
    // gone nor read anything.
    int thirdStatus = 4, shiftStatus = 4;
    // Both statuses start at a nonzero value, so one that the call leaves unwritten does not count
    // as out of date.
    VOQOsmExternalServices::SynchronizeStatus(thirdStatus, access_, keys_[kThirdAxis], 0);
    VOQOsmExternalServices::SynchronizeStatus(shiftStatus, access_, keys_[kThirdAxisOriginShift], 0);
    // The test is the reverse of the 3-D case: here a successful read is the sign of trouble. If
    // ThirdAxis still reads a value while the geolocation is 2-D, the links are out of date.
    const bool third = SUCCEEDED(GetThirdAxis(value));
    const bool shift = SUCCEEDED(GetThirdAxisOriginShift(value));
    outOfDate = thirdStatus == 0 || shiftStatus == 0 || third || shift;
  }
  if (!outOfDate) return S_OK;
  if (!apply) return E_FAIL;

  // All links are cut before the values are cleared and linked anew. `element` was fetched earlier
  // and is still held, because ActiveGeolocation can no longer lead to it after this loop.
  for (int v = kActiveGeolocation; v <= kThirdAxisOriginShift; ++v) VOQOsmExternalServices::Break(access_, keys_[v], 0);
  for (int v = kActiveGeolocation; v <= kThirdAxisOriginShift; ++v) access_->UnsetAttributeValue(keys_[v], 0);
  return LinkGeolocation(element);
}
