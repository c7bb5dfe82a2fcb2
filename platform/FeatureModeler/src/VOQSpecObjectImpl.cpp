/*
 * Declares the implementation class to the object model under late type "VOQSpecObject".
 */
#include "VOQSpecObjectImpl.h"

VOQImplementClass(VOQSpecObjectImpl, TypeOfClass_Implementation, VOQISpecObject, "VOQSpecObject")
