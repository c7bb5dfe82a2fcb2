/*
 * Implements the VOQIDftTextProperties interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftTextProperties.h"

VOQImplementInterface(VOQIDftTextProperties, VOQBaseUnknown)
