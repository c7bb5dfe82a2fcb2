/*
 * Meta object of the VOQICldZLevelMap interface, based on VOQBaseUnknown.
 */
#include "VOQICldZLevelMap.h"

VOQImplementInterface(VOQICldZLevelMap, VOQBaseUnknown)
