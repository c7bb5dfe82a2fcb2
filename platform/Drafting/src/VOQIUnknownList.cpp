/*
 * Implements the VOQIUnknownList interface, which VOQUnknownList names as the one it answers.
 */
#include "VOQIUnknownList.h"

VOQImplementInterface(VOQIUnknownList, VOQBaseUnknown)
