/*
 * Implements the VOQIGenerSpec interface in the object model, based on VOQBaseUnknown.
 */
#include "VOQIGenerSpec.h"

VOQImplementInterface(VOQIGenerSpec, VOQBaseUnknown)
