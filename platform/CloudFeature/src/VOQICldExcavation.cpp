/*
 * Meta object of the VOQICldExcavation interface, based on VOQBaseUnknown.
 */
#include "VOQICldExcavation.h"

VOQImplementInterface(VOQICldExcavation, VOQBaseUnknown)
