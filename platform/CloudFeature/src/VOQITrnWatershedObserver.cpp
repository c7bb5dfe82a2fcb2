/*
 * Meta object of the VOQITrnWatershedObserver interface, based directly on VOQBaseUnknown.
 */
#include "VOQITrnWatershedObserver.h"

VOQImplementInterface(VOQITrnWatershedObserver, VOQBaseUnknown)
