#pragma once
// The nine values of a geolocation, and their reading from an extension of either kind: the
// one place that knows which value a 2-D geolocation lacks.
#include "VOQIGLExtension.h"
#include "VOQString.h"

enum class VOQGLValue : int {
  ActiveGeolocation,
  ReferencedCRSIdentifier,
  FirstAxis,
  SecondAxis,
  ThirdAxis,
  Azimuth,
  FirstAxisOriginShift,
  SecondAxisOriginShift,
  ThirdAxisOriginShift,
};

class VOQGLValueAccess {
 public:
  // The value's name, as the feature attributes that link to it are named ("FirstAxis").
  static const char* NameOf(VOQGLValue value);
  // True when `extension` (may be null) has the value: every value but the third axis and
  // its shift for a 2-D geolocation, all of them for a 3-D one, none without geolocation.
  static bool Has(VOQIGLExtension* extension, VOQGLValue value);
  // The extension's status and value; E_FAIL (output untouched) when it does not have the
  // value or the value is not of that type.
  static HRESULT Read(VOQIGLExtension* extension, VOQGLValue value, bool& out);
  static HRESULT Read(VOQIGLExtension* extension, VOQGLValue value, VOQUnicodeString& out);
  static HRESULT Read(VOQIGLExtension* extension, VOQGLValue value, double& out);
};
