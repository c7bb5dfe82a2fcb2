/*
 * Holds only the key class's object-model declaration; its methods are inline.
 */
#include "VOQSpecAttrKeyImpl.h"

VOQImplementClass(VOQSpecAttrKeyImpl, TypeOfClass_Implementation, VOQISpecAttrKey, "")
