/*
 * Meta object of the VOQITrnWatershedObservable interface, based directly on VOQBaseUnknown.
 */
#include "VOQITrnWatershedObservable.h"

VOQImplementInterface(VOQITrnWatershedObservable, VOQBaseUnknown)
