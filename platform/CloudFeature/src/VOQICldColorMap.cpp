/*
 * Meta object of the VOQICldColorMap interface, based on VOQBaseUnknown.
 */
#include "VOQICldColorMap.h"

VOQImplementInterface(VOQICldColorMap, VOQBaseUnknown)
