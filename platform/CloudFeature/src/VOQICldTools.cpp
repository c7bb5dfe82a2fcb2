/*
 * Meta object of the VOQICldTools interface, based on VOQBaseUnknown.
 */
#include "VOQICldTools.h"

VOQImplementInterface(VOQICldTools, VOQBaseUnknown)
