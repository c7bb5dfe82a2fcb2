/*
 * Implements VOQOmbObjectInContext as an interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQOmbObjectInContext.h"

VOQImplementInterface(VOQOmbObjectInContext, VOQBaseUnknown)
