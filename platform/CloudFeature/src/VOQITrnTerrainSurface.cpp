/*
 * Meta object of the VOQITrnTerrainSurface interface, based on VOQBaseUnknown.
 */
#include "VOQITrnTerrainSurface.h"

VOQImplementInterface(VOQITrnTerrainSurface, VOQBaseUnknown)
