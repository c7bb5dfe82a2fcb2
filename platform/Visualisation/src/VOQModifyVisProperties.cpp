/*
 * Defines the class-object support of VOQModifyVisProperties, with VOQModify as its base.
 */
#include "VOQModifyVisProperties.h"

VOQImplementClass(VOQModifyVisProperties, TypeOfClass_Implementation, VOQModify, "")
