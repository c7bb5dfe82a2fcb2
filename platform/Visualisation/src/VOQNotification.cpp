/*
 * Defines the class-object support of VOQNotification, with VOQBaseUnknown as its base.
 */
#include "VOQNotification.h"

VOQImplementClass(VOQNotification, TypeOfClass_Implementation, VOQBaseUnknown, "")
