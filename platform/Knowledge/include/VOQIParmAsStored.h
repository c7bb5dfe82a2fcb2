#pragma once
// The stored value of a knowledge parameter: the value in model units (millimetres for
// lengths, degrees for angles, the value itself otherwise). Every knowledge parameter answers
// it (a platform extension of "VOQZvrParm").
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIParmAsStored : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIParmAsStored)
 public:
  virtual double ValueStored() const = 0;
  // The value in model units (millimetres for a length, degrees for an angle). E_FAIL when
  // the parameter can no longer be valuated (an attribute parameter whose feature is gone),
  // or when the fault point "VOQIParmAsStored::ValuateInModelUnits" is armed.
  virtual HRESULT ValuateInModelUnits(double value) = 0;
  // The former name of ValuateInModelUnits, which did not say its unit.
  [[deprecated("say the unit: ValuateInModelUnits")]] HRESULT ValuateStored(double v) { return ValuateInModelUnits(v); }
};
VOQDeclareHandle(VOQIParmAsStored);
