/*
 * Meta object of the VOQITrnImageMappingObservable interface, based directly on VOQBaseUnknown.
 */
#include "VOQITrnImageMappingObservable.h"

VOQImplementInterface(VOQITrnImageMappingObservable, VOQBaseUnknown)
