/*
 * Defines the meta object of VOQIMfMonoDimResult, based on VOQBaseUnknown.
 */
#include "VOQIMfMonoDimResult.h"

VOQImplementInterface(VOQIMfMonoDimResult, VOQBaseUnknown)
