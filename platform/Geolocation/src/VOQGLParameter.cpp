/*
 * Links one geolocation value to the PLM reference that carries it, and passes on requests for
 * interfaces it does not have itself.
 */
#include "VOQGLParameter.h"

#include "VOQIGLGeolocalisable.h"

VOQImplementClass(VOQGLParameter, TypeOfClass_Implementation, VOQIZvrObject, "")

VOQGLParameter::VOQGLParameter(VOQIPLMComponent* component, VOQGLValue value) : component_(component), value_(value) {}

VOQGLParameter::~VOQGLParameter() = default;

VOQGLParameter* VOQGLParameter::Create(VOQIPLMComponent* component, VOQGLValue value) {
  return new VOQGLParameter(component, value);
}

// Looked up afresh on each call, so the answer follows geolocations being added or removed. The
// third axis, for example, is unresolved on a 2-D geolocation.
bool VOQGLParameter::IsResolved() const {
  VOQIGLGeolocalisable_var geolocalisable = component_.get();
  VOQIGLExtension_var extension;
  if (!geolocalisable || FAILED(geolocalisable->GetGeolocation(extension))) return false;
  return VOQGLValueAccess::Has(extension, value_);
}

HRESULT VOQGLParameter::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  // Its own interfaces come first; otherwise the reference would answer for those that both have.
  if (QueryOwnInterface(iid, out) == S_OK) return S_OK;
  *out = nullptr;
  return component_ ? component_->QueryInterface(iid, out) : E_NOINTERFACE;
}
