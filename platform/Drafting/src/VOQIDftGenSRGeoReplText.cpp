/*
 * Implements the VOQIDftGenSRGeoReplText interface, based on VOQIDftGenSymbolicRep rather than
 * directly on VOQBaseUnknown.
 */
#include "VOQIDftGenSRGeoReplText.h"

VOQImplementInterface(VOQIDftGenSRGeoReplText, VOQIDftGenSymbolicRep)
