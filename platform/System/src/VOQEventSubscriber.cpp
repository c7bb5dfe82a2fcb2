/*
 * Supplies the class registration that VOQEventSubscriber needs, deriving it from VOQBaseUnknown.
 */
#include "VOQEventSubscriber.h"

VOQImplementClass(VOQEventSubscriber, TypeOfClass_Implementation, VOQBaseUnknown, "")
