/*
 * Implements the VOQIDftGenRequest interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftGenRequest.h"

VOQImplementInterface(VOQIDftGenRequest, VOQBaseUnknown)
