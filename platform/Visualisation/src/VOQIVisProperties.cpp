/*
 * Defines the class-object support of the VOQIVisProperties interface.
 */
#include "VOQIVisProperties.h"

VOQImplementInterface(VOQIVisProperties, VOQBaseUnknown)
