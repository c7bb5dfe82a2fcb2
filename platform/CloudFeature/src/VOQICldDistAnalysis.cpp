/*
 * Meta object of the VOQICldDistAnalysis interface, based on VOQBaseUnknown.
 */
#include "VOQICldDistAnalysis.h"

VOQImplementInterface(VOQICldDistAnalysis, VOQBaseUnknown)
