/*
 * Defines the meta object of VOQIMfZeroDimResult, based on VOQBaseUnknown.
 */
#include "VOQIMfZeroDimResult.h"

VOQImplementInterface(VOQIMfZeroDimResult, VOQBaseUnknown)
