/*
 * Hands out a magnitude's shared unit objects in the order they were given.
 */
#include "VOQZvrMagnitudeImpl.h"

VOQImplementClass(VOQZvrMagnitudeImpl, TypeOfClass_Implementation, VOQIZvrMagnitude, "")

VOQListValVOQBaseUnknown_var VOQZvrMagnitudeImpl::ListUnits() const {
  VOQListValVOQBaseUnknown_var list;
  for (VOQZvrUnitImpl* u : units_) list.Append(VOQBaseUnknown_var(static_cast<VOQBaseUnknown*>(u)));
  return list;
}

VOQIZvrUnit_var VOQZvrMagnitudeImpl::GetSIUnit() const {
  // Relies on the dictionary listing the SI base unit first; without units the result is null.
  return units_.empty() ? VOQIZvrUnit_var() : VOQIZvrUnit_var(static_cast<VOQIZvrUnit*>(units_.front()));
}
