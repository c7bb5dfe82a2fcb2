#pragma once
// What the upgrade framework tells an upgrade: the upgrade control, a 32-bit code of the step
// being run.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQIUpgradeContext : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIUpgradeContext)
 public:
  // S_OK and the control; E_FAIL (control untouched) when none was set or when the fault
  // point "VOQIUpgradeContext::GetUpgradeControl" is armed.
  virtual HRESULT GetUpgradeControl(unsigned int& control) = 0;
};
VOQDeclareHandle(VOQIUpgradeContext);
