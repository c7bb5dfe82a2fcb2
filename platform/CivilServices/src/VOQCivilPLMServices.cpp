/*
 * Updates the geolocation extension that a navigation reference leads to, if it has one.
 */
#include "VOQCivilPLMServices.h"

#include "VOQFaultPoints.h"
#include "VOQIGLGeolocalisable.h"

HRESULT VOQCivilPLMServices::Update(const VOQIPLMNavReference_var& reference) {
  if (!reference || VOQFaultPoints::Hit("VOQCivilPLMServices::Update")) return E_FAIL;
  VOQIGLGeolocalisable_var geolocalisable = reference;
  VOQIGLExtension_var extension;
  // Finding no geolocation, even through a failed GetGeolocation, counts as success.
  if (!geolocalisable || FAILED(geolocalisable->GetGeolocation(extension)) || !extension) return S_OK;
  return SUCCEEDED(extension->Update()) ? S_OK : E_FAIL;
}
