/*
 * Defines the class-object support of VOQModify, with VOQNotification as its base.
 */
#include "VOQModify.h"

VOQImplementClass(VOQModify, TypeOfClass_Implementation, VOQNotification, "")
