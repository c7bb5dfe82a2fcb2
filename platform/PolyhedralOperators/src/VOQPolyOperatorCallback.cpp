/*
 * Sets up VOQPolyOperatorCallback on the base VOQBaseUnknown through the interface macro.
 */
#include "VOQPolyOperatorCallback.h"

VOQImplementInterface(VOQPolyOperatorCallback, VOQBaseUnknown)
