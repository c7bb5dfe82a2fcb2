/*
 * Declares the 3-D counterpart of the 2-D extension, with the activity flag, CRS texts and update
 * count inherited from the shared base template.
 */
#pragma once
// A 3-D geolocation of a PLM reference: three axis values, azimuth, three origin shifts.
#include "VOQGLExtensionBase.h"
#include "VOQIGLCartesian3DExtension.h"

class VOQGLCartesian3DExtension : public VOQGLExtensionBase<VOQIGLCartesian3DExtension> {
  VOQDeclareClass
 public:
  // A new extension, counted; null when memory is exhausted.
  static VOQGLCartesian3DExtension* Create(const VOQUnicodeString& crsIdentifier, const VOQUnicodeString& crsName,
                                           double first, double second, double third);

  HRESULT GetFirstAxis(double& value) override;
  HRESULT SetFirstAxis(double value) override;
  HRESULT GetSecondAxis(double& value) override;
  HRESULT SetSecondAxis(double value) override;
  HRESULT GetThirdAxis(double& value) override;
  HRESULT SetThirdAxis(double value) override;
  HRESULT GetAzimuth(double& degrees) override;
  HRESULT GetOriginShifts(double& first, double& second, double& third) override;
  HRESULT SetAzimuth(double degrees) override;
  HRESULT SetOriginShifts(double first, double second, double third) override;

 private:
  // Private, so that objects are made through Create on the heap, as counted objects must be.
  VOQGLCartesian3DExtension(const VOQUnicodeString& crsIdentifier, const VOQUnicodeString& crsName, double first,
                            double second, double third);
  // Position in the CRS to which the model's shifted origin is moved, added after the turn.
  double axes_[3];
  double azimuth_ = 0.0;  // degrees
  // Subtracted from a model point before the turn, so the point equal to the shifts lands exactly
  // on the axis values.
  double shifts_[3] = {0.0, 0.0, 0.0};
};
