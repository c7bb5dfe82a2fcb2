/*
 * Defines the meta object of VOQIMfTriDimResult, based on VOQBaseUnknown.
 */
#include "VOQIMfTriDimResult.h"

VOQImplementInterface(VOQIMfTriDimResult, VOQBaseUnknown)
