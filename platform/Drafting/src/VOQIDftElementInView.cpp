/*
 * Implements the VOQIDftElementInView interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftElementInView.h"

VOQImplementInterface(VOQIDftElementInView, VOQBaseUnknown)
