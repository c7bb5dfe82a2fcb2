// A PLM reference is geolocalisable: a data extension of late type "VOQPLMReference" that
// keeps the reference's geolocation extension.
#include <cmath>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQGLCartesian2DExtension.h"
#include "VOQGLCartesian3DExtension.h"
#include "VOQGLValueAccess.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"
#include "VOQMathConstants.h"

// Holds at most one geolocation for a PLM reference and applies it to model points. An existing
// geolocation has to be removed before another can be added.
class VOQGLGeolocalisableExt : public VOQIGLGeolocalisable {
  VOQDeclareClass
 public:
  HRESULT AddGeolocation(const VOQUnicodeString& identifier, const VOQRawColldouble& axes) override;
  HRESULT GetGeolocation(VOQIGLExtension_var& extension) override;
  HRESULT ConvertModelPoint(double& x, double& y, double& z) override;
  HRESULT RemoveGeolocation() override;

 private:
  // Null while the reference has no geolocation; the other methods take this as their test.
  VOQIGLExtension_var extension_;
};

VOQImplementClass(VOQGLGeolocalisableExt, TypeOfClass_DataExtension, VOQIGLGeolocalisable, "VOQPLMReference")

namespace {
VOQBaseUnknown* NewGeolocalisable() { return new VOQGLGeolocalisableExt; }
VOQBaseUnknown* CreateGeolocalisable(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQGLGeolocalisableExt::MetaObject(), VOQIGLGeolocalisable::ClassId(),
                     &NewGeolocalisable);
}
// Ties the interface to this class together with the function that creates the extension object
// for a reference.
VOQFillDictionary geolocalisableEntry{VOQGLGeolocalisableExt::MetaObject(), VOQIGLGeolocalisable::MetaObject(),
                                      &CreateGeolocalisable, nullptr, 1};
}  // namespace

// Everything is checked before extension_ is set, so a failed call leaves the reference without a
// geolocation, or with the one it had.
HRESULT VOQGLGeolocalisableExt::AddGeolocation(const VOQUnicodeString& identifier, const VOQRawColldouble& axes) {
  if (VOQFaultPoints::Hit("VOQIGLGeolocalisable::AddGeolocation")) return E_FAIL;
  if (axes.Size() != 2 && axes.Size() != 3) return E_INVALIDARG;
  for (double a : axes)
    if (!std::isfinite(a)) return E_INVALIDARG;
  if (extension_) return E_FAIL;
  VOQIGLServices_var services = VOQGetGLServices();
  VOQIGLCRS_var crs;
  // An identifier that the services cannot resolve is refused, so an extension is only made for a
  // known CRS.
  if (!services || FAILED(services->GetCRS(identifier, crs)) || !crs) return E_FAIL;
  VOQUnicodeString name;
  crs->GetName(name);
  VOQIGLExtension* made = nullptr;
  // The collection is indexed from 1, and its size alone selects the 2-D or 3-D kind.
  if (axes.Size() == 2)
    made = VOQGLCartesian2DExtension::Create(identifier, name, axes[1], axes[2]);
  else
    made = VOQGLCartesian3DExtension::Create(identifier, name, axes[1], axes[2], axes[3]);
  if (!made) return E_FAIL;
  // Create returns an object that is already counted, so it is attached and not assigned.
  extension_.Attach(made);
  return S_OK;
}

HRESULT VOQGLGeolocalisableExt::GetGeolocation(VOQIGLExtension_var& extension) {
  if (VOQFaultPoints::Hit("VOQIGLGeolocalisable::GetGeolocation") || !extension_) {
    // The output is cleared on failure so that the caller does not go on with an extension from an
    // earlier call.
    extension = nullptr;
    return E_FAIL;
  }
  // The caller shares the stored object, so values set through it affect later calls of
  // ConvertModelPoint.
  extension = extension_;
  return S_OK;
}

// Computes R * (p - S) + A in place. The coordinates are written only after all checks and reads
// have succeeded, so a failure leaves them unchanged.
HRESULT VOQGLGeolocalisableExt::ConvertModelPoint(double& x, double& y, double& z) {
  if (VOQFaultPoints::Hit("VOQIGLGeolocalisable::ConvertModelPoint") || !extension_) return E_FAIL;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return E_FAIL;
  // Axis values A, origin shifts S and the azimuth; a 2-D geolocation has no third of each.
  double a[3] = {0.0, 0.0, 0.0}, s[3] = {0.0, 0.0, 0.0}, azimuth = 0.0;
  const VOQGLValue values[] = {VOQGLValue::FirstAxis, VOQGLValue::SecondAxis, VOQGLValue::ThirdAxis,
                               VOQGLValue::FirstAxisOriginShift, VOQGLValue::SecondAxisOriginShift,
                               VOQGLValue::ThirdAxisOriginShift, VOQGLValue::Azimuth};
  double* slots[] = {&a[0], &a[1], &a[2], &s[0], &s[1], &s[2], &azimuth};
  for (int k = 0; k < 7; ++k) {
    // Values that the 2-D kind lacks keep their 0, which lets z pass through unchanged.
    if (!VOQGLValueAccess::Has(extension_, values[k])) continue;
    if (FAILED(VOQGLValueAccess::Read(extension_, values[k], *slots[k]))) return E_FAIL;
  }
  // R turns by minus the azimuth: a positive azimuth turns the model's +X towards -Y.
  const double angle = -azimuth * VOQDegreeToRadian;
  const double c = std::cos(angle), sn = std::sin(angle);
  // Both differences are taken first because x is overwritten before y is computed. With azimuth
  // 90, S = (10, 0) and A = (500, 1000), the point (11, 0) has px = 1 and py = 0 and becomes (500,
  // 999).
  const double px = x - s[0], py = y - s[1];
  x = c * px - sn * py + a[0];
  y = sn * px + c * py + a[1];
  z = z - s[2] + a[2];
  return S_OK;
}

HRESULT VOQGLGeolocalisableExt::RemoveGeolocation() {
  if (!extension_) return E_FAIL;
  // Only this object's hold is released; a caller that still keeps the extension can go on using
  // it.
  extension_ = nullptr;
  return S_OK;
}
