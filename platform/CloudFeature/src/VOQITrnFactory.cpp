/*
 * Meta object of the VOQITrnFactory interface, based on VOQBaseUnknown, not on VOQICldFactory.
 */
#include "VOQITrnFactory.h"

VOQImplementInterface(VOQITrnFactory, VOQBaseUnknown)
