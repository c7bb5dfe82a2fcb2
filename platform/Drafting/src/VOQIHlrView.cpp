/*
 * Implements the VOQIHlrView interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIHlrView.h"

VOQImplementInterface(VOQIHlrView, VOQBaseUnknown)
