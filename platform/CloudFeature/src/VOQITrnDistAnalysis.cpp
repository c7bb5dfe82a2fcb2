/*
 * Meta object of the VOQITrnDistAnalysis interface, based on VOQBaseUnknown, not on
 * VOQICldDistAnalysis.
 */
#include "VOQITrnDistAnalysis.h"

VOQImplementInterface(VOQITrnDistAnalysis, VOQBaseUnknown)
