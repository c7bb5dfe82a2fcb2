/*
 * Defines the object-model class data of VOQCell, an implementation type derived from
 * VOQBaseUnknown.
 */
#include "VOQCell.h"

VOQImplementClass(VOQCell, TypeOfClass_Implementation, VOQBaseUnknown, "")
