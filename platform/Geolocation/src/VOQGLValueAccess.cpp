/*
 * Decides which values a geolocation extension has and reads them through the getters of its 2-D
 * or 3-D interface. The Read overloads are chosen by output type: activity and CRS identifier come
 * from the base interface, while numbers go to the ReadNumber specialisation for the interface the
 * extension answers to. The 3-D interface is asked for first, so an extension that answers to both
 * is treated as 3-D.
 */
#include "VOQGLValueAccess.h"

#include "VOQIGLCartesian2DExtension.h"
#include "VOQIGLCartesian3DExtension.h"

namespace {

bool IsThird(VOQGLValue value) {
  return value == VOQGLValue::ThirdAxis || value == VOQGLValue::ThirdAxisOriginShift;
}

// Declared without a general body: only the two specialisations below exist, and another extension
// type would fail to link.
template <class Extension>
HRESULT ReadNumber(Extension* e, VOQGLValue value, double& out);

template <>
HRESULT ReadNumber(VOQIGLCartesian2DExtension* e, VOQGLValue value, double& out) {
  double first = 0.0, second = 0.0;
  HRESULT hr = E_FAIL;
  switch (value) {
    case VOQGLValue::FirstAxis: return e->GetFirstAxis(out);
    case VOQGLValue::SecondAxis: return e->GetSecondAxis(out);
    case VOQGLValue::Azimuth: return e->GetAzimuth(out);
    case VOQGLValue::FirstAxisOriginShift:
    case VOQGLValue::SecondAxisOriginShift:
      // Both shifts come from one call, so they are read into locals and the requested one is
      // copied out only on success.
      hr = e->GetOriginShifts(first, second);
      if (SUCCEEDED(hr)) out = value == VOQGLValue::FirstAxisOriginShift ? first : second;
      return hr;
    // Takes the third axis and its shift, which a 2-D geolocation lacks, and the two values that
    // are not numbers.
    default: return E_FAIL;
  }
}

template <>
HRESULT ReadNumber(VOQIGLCartesian3DExtension* e, VOQGLValue value, double& out) {
  double shifts[3] = {0.0, 0.0, 0.0};
  HRESULT hr = E_FAIL;
  switch (value) {
    case VOQGLValue::FirstAxis: return e->GetFirstAxis(out);
    case VOQGLValue::SecondAxis: return e->GetSecondAxis(out);
    case VOQGLValue::ThirdAxis: return e->GetThirdAxis(out);
    case VOQGLValue::Azimuth: return e->GetAzimuth(out);
    case VOQGLValue::FirstAxisOriginShift:
    case VOQGLValue::SecondAxisOriginShift:
    case VOQGLValue::ThirdAxisOriginShift:
      hr = e->GetOriginShifts(shifts[0], shifts[1], shifts[2]);
      // The index is the distance from FirstAxisOriginShift: SecondAxisOriginShift is 7 and the
      // first is 6, which gives shifts[1]. The three shift enumerators must therefore stay
      // adjacent and in this order.
      if (SUCCEEDED(hr))
        out = shifts[static_cast<int>(value) - static_cast<int>(VOQGLValue::FirstAxisOriginShift)];
      return hr;
    default: return E_FAIL;
  }
}

}  // namespace

const char* VOQGLValueAccess::NameOf(VOQGLValue value) {
  switch (value) {
    case VOQGLValue::ActiveGeolocation: return "ActiveGeolocation";
    case VOQGLValue::ReferencedCRSIdentifier: return "ReferencedCRSIdentifier";
    case VOQGLValue::FirstAxis: return "FirstAxis";
    case VOQGLValue::SecondAxis: return "SecondAxis";
    case VOQGLValue::ThirdAxis: return "ThirdAxis";
    case VOQGLValue::Azimuth: return "Azimuth";
    case VOQGLValue::FirstAxisOriginShift: return "FirstAxisOriginShift";
    case VOQGLValue::SecondAxisOriginShift: return "SecondAxisOriginShift";
    case VOQGLValue::ThirdAxisOriginShift: return "ThirdAxisOriginShift";
  }
  // Reached only by a number cast to the enum that matches no enumerator.
  return "";
}

bool VOQGLValueAccess::Has(VOQIGLExtension* extension, VOQGLValue value) {
  if (!extension) return false;
  if (VOQIGLCartesian3DExtension_var(extension)) return true;
  if (VOQIGLCartesian2DExtension_var(extension)) return !IsThird(value);
  // An extension that is neither 2-D nor 3-D still has the two values that the base interface
  // supplies.
  return value == VOQGLValue::ActiveGeolocation || value == VOQGLValue::ReferencedCRSIdentifier;
}

HRESULT VOQGLValueAccess::Read(VOQIGLExtension* extension, VOQGLValue value, bool& out) {
  // Activity is the only value of type bool, so another value fails here before the output is
  // touched.
  if (!extension || value != VOQGLValue::ActiveGeolocation) return E_FAIL;
  return extension->GetActivity(out);
}

HRESULT VOQGLValueAccess::Read(VOQIGLExtension* extension, VOQGLValue value, VOQUnicodeString& out) {
  if (!extension || value != VOQGLValue::ReferencedCRSIdentifier) return E_FAIL;
  return extension->GetCRSIdentifier(out);
}

HRESULT VOQGLValueAccess::Read(VOQIGLExtension* extension, VOQGLValue value, double& out) {
  if (!extension) return E_FAIL;
  // The converted pointer is held in e3 for the length of the call, so the raw pointer passed to
  // ReadNumber stays valid.
  if (VOQIGLCartesian3DExtension_var e3 = extension) return ReadNumber(e3.get(), value, out);
  if (VOQIGLCartesian2DExtension_var e2 = extension) return ReadNumber(e2.get(), value, out);
  return E_FAIL;
}
