/*
 * Meta object of the VOQICldFactory interface, based on VOQBaseUnknown.
 */
#include "VOQICldFactory.h"

VOQImplementInterface(VOQICldFactory, VOQBaseUnknown)
