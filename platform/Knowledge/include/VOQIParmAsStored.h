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
  // E_FAIL when the parameter can no longer be valuated (an attribute parameter whose
  // feature is gone).
  virtual HRESULT ValuateStored(double value) = 0;
};
VOQDeclareHandle(VOQIParmAsStored);
