/*
 * Implements the VOQIDftGenParamAccess interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftGenParamAccess.h"

VOQImplementInterface(VOQIDftGenParamAccess, VOQBaseUnknown)
