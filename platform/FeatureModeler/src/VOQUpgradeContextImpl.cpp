/*
 * Answers the upgrade control value once one is set; on failure the caller's variable stays
 * unchanged.
 */
#include "VOQUpgradeContextImpl.h"

#include "VOQFaultPoints.h"

VOQImplementClass(VOQUpgradeContextImpl, TypeOfClass_Implementation, VOQIUpgradeContext, "")

HRESULT VOQUpgradeContextImpl::GetUpgradeControl(unsigned int& control) {
  if (!set_ || VOQFaultPoints::Hit("VOQIUpgradeContext::GetUpgradeControl")) return E_FAIL;
  control = control_;
  return S_OK;
}
