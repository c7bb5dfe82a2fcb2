#pragma once
// Interruption of long operations by the user: an object that the host can stop answers
// this interface with the function that long operations poll. The function answers non-zero
// once the user has asked to stop.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

using VOQInterruptFunction = int (*)();

class VOQIInterrupt : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIInterrupt)
 public:
  // The polling function; E_FAIL (function untouched) when the object has none.
  virtual HRESULT GetInterruptFunction(VOQInterruptFunction& function) = 0;
};
VOQDeclareHandle(VOQIInterrupt);
