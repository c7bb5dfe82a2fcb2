/*
 * Defines the object-model class data of VOQDomain, an implementation type derived from
 * VOQBaseUnknown.
 */
#include "VOQDomain.h"

VOQImplementClass(VOQDomain, TypeOfClass_Implementation, VOQBaseUnknown, "")
