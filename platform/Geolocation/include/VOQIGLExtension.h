#pragma once
// The geolocation of a PLM reference: whether it is active and the coordinate reference
// system its frame lives in. The frame itself (axes, azimuth, origin shifts) is given by the
// cartesian kind of the extension, VOQIGLCartesian2DExtension or VOQIGLCartesian3DExtension;
// an extension answers exactly one of them.
//
// Frame: a model point p lies at R(p - S) + A in the CRS, A the axis values, S the origin
// shifts, R the rotation by minus the azimuth about the vertical axis. Axis values and shifts
// are lengths in model units (millimetres); the azimuth is in degrees.
//
// Every getter answers S_OK with its value, or E_FAIL with its output untouched when the
// fault point "<interface>::<operation>" is armed ("VOQIGLExtension::GetActivity",
// "VOQIGLCartesian3DExtension::GetThirdAxis" ...). Setters answer S_OK, E_INVALIDARG for a
// value that is not finite, or E_FAIL when their fault point is armed.
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIGLExtension : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIGLExtension)
 public:
  // A new geolocation is active.
  virtual HRESULT GetActivity(bool& active) = 0;
  virtual HRESULT GetCRSName(VOQUnicodeString& name) = 0;
  virtual HRESULT GetCRSIdentifier(VOQUnicodeString& identifier) = 0;
  // Publishes the changed values to whoever follows the geolocation; the stand-in counts
  // the calls (GetUpdateCount).
  virtual HRESULT Update() = 0;

  // The stand-in's own operations, for fixtures and tests.
  virtual HRESULT SetActivity(bool active) = 0;
  virtual int GetUpdateCount() const = 0;
};
VOQDeclareHandle(VOQIGLExtension);
