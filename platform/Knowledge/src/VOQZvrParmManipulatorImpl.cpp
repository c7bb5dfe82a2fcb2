/*
 * Keeps a range and a step and answers them as they were given. hasRange_ and hasStep_ record
 * whether each was set, so a getter called before its setter returns E_FAIL and leaves the
 * caller's variables untouched.
 */
#include "VOQZvrParmManipulatorImpl.h"

VOQImplementClass(VOQZvrParmManipulatorImpl, TypeOfClass_Implementation, VOQIZvrParmManipulator, "")

HRESULT VOQZvrParmManipulatorImpl::SetRange(double lower, int lowerFlag, double upper, int upperFlag) {
  lower_ = lower;
  upper_ = upper;
  lowerFlag_ = lowerFlag;
  upperFlag_ = upperFlag;
  hasRange_ = true;
  return S_OK;
}

HRESULT VOQZvrParmManipulatorImpl::GetRange(double& lower, int& lowerFlag, double& upper, int& upperFlag) {
  if (!hasRange_) return E_FAIL;
  lower = lower_;
  upper = upper_;
  lowerFlag = lowerFlag_;
  upperFlag = upperFlag_;
  return S_OK;
}

HRESULT VOQZvrParmManipulatorImpl::SetStep(double step) {
  step_ = step;
  hasStep_ = true;
  return S_OK;
}

HRESULT VOQZvrParmManipulatorImpl::GetStep(double& step) {
  if (!hasStep_) return E_FAIL;
  step = step_;
  return S_OK;
}
