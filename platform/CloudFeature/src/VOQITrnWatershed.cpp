/*
 * Meta object of the VOQITrnWatershed interface, based on VOQBaseUnknown.
 */
#include "VOQITrnWatershed.h"

VOQImplementInterface(VOQITrnWatershed, VOQBaseUnknown)
