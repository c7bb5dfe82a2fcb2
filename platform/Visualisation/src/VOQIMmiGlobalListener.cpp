/*
 * Defines the class-object support of the VOQIMmiGlobalListener interface.
 */
#include "VOQIMmiGlobalListener.h"

VOQImplementInterface(VOQIMmiGlobalListener, VOQBaseUnknown)
