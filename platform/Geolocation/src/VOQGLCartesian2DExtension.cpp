/*
 * Stores the values that place a PLM reference in a 2-D system. Single values go through Get and
 * Set of the base class, which try the fault point first, and Set then refuses infinity and NaN
 * with E_INVALIDARG, leaving the stored value as it was. The origin shifts travel as a pair and
 * repeat the same steps here.
 */
#include "VOQGLCartesian2DExtension.h"

#include <cmath>

VOQImplementClass(VOQGLCartesian2DExtension, TypeOfClass_Implementation, VOQIGLCartesian2DExtension, "")

VOQGLCartesian2DExtension::VOQGLCartesian2DExtension(const VOQUnicodeString& crsIdentifier,
                                                     const VOQUnicodeString& crsName, double first, double second)
    : VOQGLExtensionBase(crsIdentifier, crsName), axes_{first, second} {}

// The axis values are stored without the finiteness test that the setters make, so the caller has
// to test them first, as AddGeolocation does.
VOQGLCartesian2DExtension* VOQGLCartesian2DExtension::Create(const VOQUnicodeString& crsIdentifier,
                                                             const VOQUnicodeString& crsName, double first,
                                                             double second) {
  return new VOQGLCartesian2DExtension(crsIdentifier, crsName, first, second);
}

HRESULT VOQGLCartesian2DExtension::GetFirstAxis(double& value) {
  return Get("VOQIGLCartesian2DExtension::GetFirstAxis", axes_[0], value);
}
HRESULT VOQGLCartesian2DExtension::SetFirstAxis(double value) {
  return Set("VOQIGLCartesian2DExtension::SetFirstAxis", value, axes_[0]);
}
HRESULT VOQGLCartesian2DExtension::GetSecondAxis(double& value) {
  return Get("VOQIGLCartesian2DExtension::GetSecondAxis", axes_[1], value);
}
HRESULT VOQGLCartesian2DExtension::SetSecondAxis(double value) {
  return Set("VOQIGLCartesian2DExtension::SetSecondAxis", value, axes_[1]);
}
HRESULT VOQGLCartesian2DExtension::GetAzimuth(double& degrees) {
  return Get("VOQIGLCartesian2DExtension::GetAzimuth", azimuth_, degrees);
}
// The angle is stored as given and not reduced to one turn, so 370 reads back as 370.
HRESULT VOQGLCartesian2DExtension::SetAzimuth(double degrees) {
  return Set("VOQIGLCartesian2DExtension::SetAzimuth", degrees, azimuth_);
}

HRESULT VOQGLCartesian2DExtension::GetOriginShifts(double& first, double& second) {
  if (VOQFaultPoints::Hit("VOQIGLCartesian2DExtension::GetOriginShifts")) return E_FAIL;
  first = shifts_[0];
  second = shifts_[1];
  return S_OK;
}

HRESULT VOQGLCartesian2DExtension::SetOriginShifts(double first, double second) {
  if (VOQFaultPoints::Hit("VOQIGLCartesian2DExtension::SetOriginShifts")) return E_FAIL;
  // Both values are tested before either is stored, so a refused call never leaves half a pair
  // behind.
  if (!std::isfinite(first) || !std::isfinite(second)) return E_INVALIDARG;
  shifts_[0] = first;
  shifts_[1] = second;
  return S_OK;
}
