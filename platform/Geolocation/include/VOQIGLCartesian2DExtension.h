#pragma once
// A 2-D geolocation: two axis values, the azimuth and two origin shifts (see VOQIGLExtension
// for the frame, units and failures). It has no third axis: heights are not geolocated.
#include "VOQIGLExtension.h"

class VOQIGLCartesian2DExtension : public VOQIGLExtension {
  VOQDeclareInterface(VOQIGLCartesian2DExtension)
 public:
  virtual HRESULT GetFirstAxis(double& value) = 0;
  virtual HRESULT SetFirstAxis(double value) = 0;
  virtual HRESULT GetSecondAxis(double& value) = 0;
  virtual HRESULT SetSecondAxis(double value) = 0;
  virtual HRESULT GetAzimuth(double& degrees) = 0;
  virtual HRESULT GetOriginShifts(double& first, double& second) = 0;

  // The stand-in's own operations, for fixtures and tests.
  virtual HRESULT SetAzimuth(double degrees) = 0;
  virtual HRESULT SetOriginShifts(double first, double second) = 0;
};
VOQDeclareHandle(VOQIGLCartesian2DExtension);
