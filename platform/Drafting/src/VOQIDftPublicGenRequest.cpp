/*
 * Implements the VOQIDftPublicGenRequest interface, based directly on VOQBaseUnknown, not on
 * VOQIDftGenRequest.
 */
#include "VOQIDftPublicGenRequest.h"

VOQImplementInterface(VOQIDftPublicGenRequest, VOQBaseUnknown)
