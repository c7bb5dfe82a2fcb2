/*
 * Holds a parameter's value in stored units, reducing a boolean to exactly 1 or 0 both at
 * construction and in SetStoredValue(), which also clears the up-to-date state.
 */
#include "VOQZvrParmImpl.h"

VOQImplementClass(VOQZvrParmImpl, TypeOfClass_Implementation, VOQIZvrParm, "VOQZvrParm")

VOQZvrParmImpl::VOQZvrParmImpl(VOQZvr::ParmType type, const VOQUnicodeString& name, double stored)
    : VOQZvrParmBase(type), stored_(type == VOQZvr::Bool ? (stored != 0.0 ? 1.0 : 0.0) : stored) {
  SetName(name);
  SetTitle(name);
}

HRESULT VOQZvrParmImpl::SetStoredValue(double value) {
  stored_ = GetParmType() == VOQZvr::Bool ? (value != 0.0 ? 1.0 : 0.0) : value;
  SetUpToDate(false);
  return S_OK;
}
