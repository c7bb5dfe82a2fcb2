/*
 * Meta object of the VOQITrnImageMappingProxy interface, based on VOQBaseUnknown, not on
 * VOQITrnImageMapping.
 */
#include "VOQITrnImageMappingProxy.h"

VOQImplementInterface(VOQITrnImageMappingProxy, VOQBaseUnknown)
