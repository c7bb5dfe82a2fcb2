#pragma once
// What can be geolocated: a PLM reference answers it (a platform extension of late type
// "VOQPLMReference"), and so does every element that stands for the reference (the
// geolocation parameters that feature attributes link to). A reference has at most one
// geolocation.
#include "VOQBaseUnknown.h"
#include "VOQIGLExtension.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGLGeolocalisable : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGLGeolocalisable)
 public:
  // Geolocates the reference in the CRS `identifier` (a CRS that VOQIGLServices::GetCRS
  // knows), with the origin at the coordinates `axes` (model units): two values give a 2-D
  // geolocation, three a 3-D one; azimuth and origin shifts 0, active. S_OK. E_INVALIDARG
  // (nothing added) for another number of values or a value that is not finite; E_FAIL for
  // an unknown CRS, for a reference that has a geolocation already (remove it first), and
  // when the fault point "VOQIGLGeolocalisable::AddGeolocation" is armed.
  virtual HRESULT AddGeolocation(const VOQUnicodeString& identifier, const VOQRawColldouble& axes) = 0;
  // The geolocation: S_OK with it, or E_FAIL with a null handle when there is none (or the
  // fault point "VOQIGLGeolocalisable::GetGeolocation" is armed).
  virtual HRESULT GetGeolocation(VOQIGLExtension_var& extension) = 0;
  // Places a model point (millimetres) in the frame of the geolocation (VOQIGLExtension's
  // formula R(p - S) + A), in place: the point's coordinates in the CRS, in model units. A
  // 2-D geolocation leaves z as it is. The frame applies whether the geolocation is active
  // or not. S_OK; E_FAIL (point untouched) without geolocation, when a value of the frame
  // cannot be read, for a point that is not finite, and when the fault point
  // "VOQIGLGeolocalisable::ConvertModelPoint" is armed.
  virtual HRESULT ConvertModelPoint(double& x, double& y, double& z) = 0;
  // Removes the geolocation: S_OK; E_FAIL when there is none. Links to its values go out of
  // synchronisation; handles on the removed extension stay valid.
  virtual HRESULT RemoveGeolocation() = 0;
};
VOQDeclareHandle(VOQIGLGeolocalisable);
