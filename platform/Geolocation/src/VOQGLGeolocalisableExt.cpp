// A PLM reference is geolocalisable: a data extension of late type "VOQPLMReference" that
// keeps the reference's geolocation extension.
#include <cmath>

#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQGLCartesian2DExtension.h"
#include "VOQGLCartesian3DExtension.h"
#include "VOQIGLGeolocalisable.h"
#include "VOQIGLServices.h"

class VOQGLGeolocalisableExt : public VOQIGLGeolocalisable {
  VOQDeclareClass
 public:
  HRESULT AddGeolocation(const VOQUnicodeString& identifier, const VOQRawColldouble& axes) override;
  HRESULT GetGeolocation(VOQIGLExtension_var& extension) override;
  HRESULT RemoveGeolocation() override;

 private:
  VOQIGLExtension_var extension_;
};

VOQImplementClass(VOQGLGeolocalisableExt, TypeOfClass_DataExtension, VOQIGLGeolocalisable, "VOQPLMReference")

namespace {
VOQBaseUnknown* NewGeolocalisable() { return new VOQGLGeolocalisableExt; }
VOQBaseUnknown* CreateGeolocalisable(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQGLGeolocalisableExt::MetaObject(), VOQIGLGeolocalisable::ClassId(),
                     &NewGeolocalisable);
}
VOQFillDictionary geolocalisableEntry{VOQGLGeolocalisableExt::MetaObject(), VOQIGLGeolocalisable::MetaObject(),
                                      &CreateGeolocalisable, nullptr, 1};
}  // namespace

HRESULT VOQGLGeolocalisableExt::AddGeolocation(const VOQUnicodeString& identifier, const VOQRawColldouble& axes) {
  if (VOQFaultPoints::Hit("VOQIGLGeolocalisable::AddGeolocation")) return E_FAIL;
  if (axes.Size() != 2 && axes.Size() != 3) return E_INVALIDARG;
  for (double a : axes)
    if (!std::isfinite(a)) return E_INVALIDARG;
  if (extension_) return E_FAIL;
  VOQIGLServices_var services = VOQGetGLServices();
  VOQIGLCRS_var crs;
  if (!services || FAILED(services->GetCRS(identifier, crs)) || !crs) return E_FAIL;
  VOQUnicodeString name;
  crs->GetName(name);
  VOQIGLExtension* made = nullptr;
  if (axes.Size() == 2)
    made = VOQGLCartesian2DExtension::Create(identifier, name, axes[1], axes[2]);
  else
    made = VOQGLCartesian3DExtension::Create(identifier, name, axes[1], axes[2], axes[3]);
  if (!made) return E_FAIL;
  extension_.Attach(made);
  return S_OK;
}

HRESULT VOQGLGeolocalisableExt::GetGeolocation(VOQIGLExtension_var& extension) {
  if (VOQFaultPoints::Hit("VOQIGLGeolocalisable::GetGeolocation") || !extension_) {
    extension = nullptr;
    return E_FAIL;
  }
  extension = extension_;
  return S_OK;
}

HRESULT VOQGLGeolocalisableExt::RemoveGeolocation() {
  if (!extension_) return E_FAIL;
  extension_ = nullptr;
  return S_OK;
}
