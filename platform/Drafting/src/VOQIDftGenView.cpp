/*
 * Implements the VOQIDftGenView interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIDftGenView.h"

VOQImplementInterface(VOQIDftGenView, VOQBaseUnknown)
