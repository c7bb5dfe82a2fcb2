#pragma once
// A 3-D geolocation: three axis values, the azimuth and three origin shifts (see
// VOQIGLExtension for the frame, units and failures).
#include "VOQIGLExtension.h"

class VOQIGLCartesian3DExtension : public VOQIGLExtension {
  VOQDeclareInterface(VOQIGLCartesian3DExtension)
 public:
  virtual HRESULT GetFirstAxis(double& value) = 0;
  virtual HRESULT SetFirstAxis(double value) = 0;
  virtual HRESULT GetSecondAxis(double& value) = 0;
  virtual HRESULT SetSecondAxis(double value) = 0;
  virtual HRESULT GetThirdAxis(double& value) = 0;
  virtual HRESULT SetThirdAxis(double value) = 0;
  virtual HRESULT GetAzimuth(double& degrees) = 0;
  virtual HRESULT GetOriginShifts(double& first, double& second, double& third) = 0;

  // The stand-in's own operations, for fixtures and tests.
  virtual HRESULT SetAzimuth(double degrees) = 0;
  virtual HRESULT SetOriginShifts(double first, double second, double third) = 0;
};
VOQDeclareHandle(VOQIGLCartesian3DExtension);
