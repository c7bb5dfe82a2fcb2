/*
 * Implements the VOQIDftGenGeomAccess interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftGenGeomAccess.h"

VOQImplementInterface(VOQIDftGenGeomAccess, VOQBaseUnknown)
