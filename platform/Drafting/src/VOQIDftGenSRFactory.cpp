/*
 * Implements the VOQIDftGenSRFactory interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftGenSRFactory.h"

VOQImplementInterface(VOQIDftGenSRFactory, VOQBaseUnknown)
