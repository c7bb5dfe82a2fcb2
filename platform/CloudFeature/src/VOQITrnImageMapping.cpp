/*
 * Meta object of the VOQITrnImageMapping interface, based on VOQBaseUnknown.
 */
#include "VOQITrnImageMapping.h"

VOQImplementInterface(VOQITrnImageMapping, VOQBaseUnknown)
