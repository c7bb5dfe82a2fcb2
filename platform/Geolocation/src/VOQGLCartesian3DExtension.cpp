/*
 * Stores the values that place a PLM reference in a 3-D system, with a third axis value and a
 * third origin shift beside those of the 2-D kind. Single values pass through the checked Get and
 * Set of the base class, while the three shifts are read and written together. Nothing is computed
 * here: ConvertModelPoint of the geolocalisable extension reads the values and combines them.
 */
#include "VOQGLCartesian3DExtension.h"

#include <cmath>

VOQImplementClass(VOQGLCartesian3DExtension, TypeOfClass_Implementation, VOQIGLCartesian3DExtension, "")

VOQGLCartesian3DExtension::VOQGLCartesian3DExtension(const VOQUnicodeString& crsIdentifier,
                                                     const VOQUnicodeString& crsName, double first, double second,
                                                     double third)
    : VOQGLExtensionBase(crsIdentifier, crsName), axes_{first, second, third} {}

// Azimuth and shifts start at zero, so a new extension only moves points by its axis values. These
// are not tested for finiteness here; that is up to the caller.
VOQGLCartesian3DExtension* VOQGLCartesian3DExtension::Create(const VOQUnicodeString& crsIdentifier,
                                                             const VOQUnicodeString& crsName, double first,
                                                             double second, double third) {
  return new VOQGLCartesian3DExtension(crsIdentifier, crsName, first, second, third);
}

HRESULT VOQGLCartesian3DExtension::GetFirstAxis(double& value) {
  return Get("VOQIGLCartesian3DExtension::GetFirstAxis", axes_[0], value);
}
HRESULT VOQGLCartesian3DExtension::SetFirstAxis(double value) {
  return Set("VOQIGLCartesian3DExtension::SetFirstAxis", value, axes_[0]);
}
HRESULT VOQGLCartesian3DExtension::GetSecondAxis(double& value) {
  return Get("VOQIGLCartesian3DExtension::GetSecondAxis", axes_[1], value);
}
HRESULT VOQGLCartesian3DExtension::SetSecondAxis(double value) {
  return Set("VOQIGLCartesian3DExtension::SetSecondAxis", value, axes_[1]);
}
HRESULT VOQGLCartesian3DExtension::GetThirdAxis(double& value) {
  return Get("VOQIGLCartesian3DExtension::GetThirdAxis", axes_[2], value);
}
// Each accessor names its own fault point, so a single getter or setter can be made to fail while
// the others keep working.
HRESULT VOQGLCartesian3DExtension::SetThirdAxis(double value) {
  return Set("VOQIGLCartesian3DExtension::SetThirdAxis", value, axes_[2]);
}
HRESULT VOQGLCartesian3DExtension::GetAzimuth(double& degrees) {
  return Get("VOQIGLCartesian3DExtension::GetAzimuth", azimuth_, degrees);
}
HRESULT VOQGLCartesian3DExtension::SetAzimuth(double degrees) {
  return Set("VOQIGLCartesian3DExtension::SetAzimuth", degrees, azimuth_);
}

HRESULT VOQGLCartesian3DExtension::GetOriginShifts(double& first, double& second, double& third) {
  // On failure none of the three outputs is written, so callers must not read them without
  // checking the result.
  if (VOQFaultPoints::Hit("VOQIGLCartesian3DExtension::GetOriginShifts")) return E_FAIL;
  first = shifts_[0];
  second = shifts_[1];
  third = shifts_[2];
  return S_OK;
}

HRESULT VOQGLCartesian3DExtension::SetOriginShifts(double first, double second, double third) {
  if (VOQFaultPoints::Hit("VOQIGLCartesian3DExtension::SetOriginShifts")) return E_FAIL;
  // One bad value refuses the whole call: (1, 2, NaN) leaves all three stored shifts unchanged.
  if (!std::isfinite(first) || !std::isfinite(second) || !std::isfinite(third)) return E_INVALIDARG;
  shifts_[0] = first;
  shifts_[1] = second;
  shifts_[2] = third;
  return S_OK;
}
