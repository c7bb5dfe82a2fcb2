#pragma once
// The knowledge layer's dictionary of magnitudes and units. Magnitudes: LENGTH (units MM, CM,
// M, KM, IN, FT), AREA (MM2, CM2, M2, KM2, IN2, FT2), ANGLE (DEG, RAD) and the dimensionless
// REAL, INTEGER, BOOLEAN (unit NONE). The objects are made on first use and live until the
// process ends.
#include "VOQIZvrMagnitude.h"
#include "VOQIZvrUnit.h"

class VOQParmDictionary {
 public:
  // The magnitude named `name`, whatever the case ("LENGTH" and "Length" alike); null when
  // there is none.
  static VOQIZvrMagnitude_var FindMagnitude(const VOQString& name);
  // The unit of name `name`, whatever the case; long names ("MILLIMETER", "METER", "FOOT",
  // "INCH", "DEGREE", "RADIAN" ...) and symbols ("mm", "m²") are accepted too. Null when
  // there is none.
  static VOQIZvrUnit_var FindUnit(const VOQString& name);
};
