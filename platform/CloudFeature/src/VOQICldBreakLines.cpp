/*
 * Meta object of the VOQICldBreakLines interface, based on VOQBaseUnknown.
 */
#include "VOQICldBreakLines.h"

VOQImplementInterface(VOQICldBreakLines, VOQBaseUnknown)
