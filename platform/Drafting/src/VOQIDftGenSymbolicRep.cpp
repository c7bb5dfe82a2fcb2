/*
 * Implements the VOQIDftGenSymbolicRep interface, itself the base named by
 * VOQIDftGenSRGeoReplText.
 */
#include "VOQIDftGenSymbolicRep.h"

VOQImplementInterface(VOQIDftGenSymbolicRep, VOQBaseUnknown)
