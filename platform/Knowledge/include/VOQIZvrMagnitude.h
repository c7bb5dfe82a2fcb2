#pragma once
// A magnitude ("LENGTH", "AREA", "ANGLE" ...) and its units.
#include "VOQBaseUnknown.h"
#include "VOQIZvrUnit.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQVar.h"

VOQDeclareListValVar(VOQBaseUnknown);

class VOQIZvrMagnitude : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIZvrMagnitude)
 public:
  virtual VOQString GetName() const = 0;
  // The units of the magnitude (each answers VOQIZvrUnit), SI base unit first.
  virtual VOQListValVOQBaseUnknown_var ListUnits() const = 0;
  // The SI base unit (metre, square metre, radian; the unit "NONE" for dimensionless ones).
  virtual VOQIZvrUnit_var GetSIUnit() const = 0;
};
VOQDeclareHandle(VOQIZvrMagnitude);
