#pragma once
// A unit of a magnitude: its name ("MM"), its symbol ("mm") and its conversion to and from
// the SI base unit of the magnitude (metre, square metre, radian).
#include "VOQBaseUnknown.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIZvrUnit : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIZvrUnit)
 public:
  virtual VOQString GetName() const = 0;
  virtual VOQUnicodeString GetSymbol() const = 0;
  // The name of the unit's magnitude ("LENGTH").
  virtual VOQString GetMagnitudeName() const = 0;
  // `value` in this unit -> SI base units (Convert(1.0) is the size of one unit in SI).
  virtual double Convert(double value) const = 0;
  // `value` in SI base units -> this unit.
  virtual double AntiConvert(double value) const = 0;
};
VOQDeclareHandle(VOQIZvrUnit);
