/*
 * Meta object of the VOQITrnRefineTerrain interface, based on VOQBaseUnknown.
 */
#include "VOQITrnRefineTerrain.h"

VOQImplementInterface(VOQITrnRefineTerrain, VOQBaseUnknown)
