/*
 * Meta object of the VOQITrnImageMappingObserver interface, based directly on VOQBaseUnknown.
 */
#include "VOQITrnImageMappingObserver.h"

VOQImplementInterface(VOQITrnImageMappingObserver, VOQBaseUnknown)
