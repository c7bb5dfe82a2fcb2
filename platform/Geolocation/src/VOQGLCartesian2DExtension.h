#pragma once
// A 2-D geolocation of a PLM reference: two axis values, azimuth, two origin shifts.
#include "VOQGLExtensionBase.h"
#include "VOQIGLCartesian2DExtension.h"

class VOQGLCartesian2DExtension : public VOQGLExtensionBase<VOQIGLCartesian2DExtension> {
  VOQDeclareClass
 public:
  // A new extension, counted; null when memory is exhausted.
  static VOQGLCartesian2DExtension* Create(const VOQUnicodeString& crsIdentifier, const VOQUnicodeString& crsName,
                                           double first, double second);

  HRESULT GetFirstAxis(double& value) override;
  HRESULT SetFirstAxis(double value) override;
  HRESULT GetSecondAxis(double& value) override;
  HRESULT SetSecondAxis(double value) override;
  HRESULT GetAzimuth(double& degrees) override;
  HRESULT GetOriginShifts(double& first, double& second) override;
  HRESULT SetAzimuth(double degrees) override;
  HRESULT SetOriginShifts(double first, double second) override;

 private:
  VOQGLCartesian2DExtension(const VOQUnicodeString& crsIdentifier, const VOQUnicodeString& crsName, double first,
                            double second);
  double axes_[2];
  double azimuth_ = 0.0;  // degrees
  double shifts_[2] = {0.0, 0.0};
};
