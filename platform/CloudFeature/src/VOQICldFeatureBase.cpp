/*
 * Meta object of the VOQICldFeatureBase interface, based directly on VOQBaseUnknown.
 */
#include "VOQICldFeatureBase.h"

VOQImplementInterface(VOQICldFeatureBase, VOQBaseUnknown)
