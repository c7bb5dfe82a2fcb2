/*
 * Defines the meta object of VOQIMfBiDimResult, based on VOQBaseUnknown.
 */
#include "VOQIMfBiDimResult.h"

VOQImplementInterface(VOQIMfBiDimResult, VOQBaseUnknown)
