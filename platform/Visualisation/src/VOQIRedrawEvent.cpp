/*
 * Defines the class-object support of the VOQIRedrawEvent interface.
 */
#include "VOQIRedrawEvent.h"

VOQImplementInterface(VOQIRedrawEvent, VOQBaseUnknown)
