/*
 * Defines the class-object support of the VOQIModelEvents interface.
 */
#include "VOQIModelEvents.h"

VOQImplementInterface(VOQIModelEvents, VOQBaseUnknown)
