/*
 * Defines the meta object of VOQIInterrupt, based on VOQBaseUnknown.
 */
#include "VOQIInterrupt.h"

VOQImplementInterface(VOQIInterrupt, VOQBaseUnknown)
