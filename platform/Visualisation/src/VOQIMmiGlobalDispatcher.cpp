/*
 * Defines the class-object support of the VOQIMmiGlobalDispatcher interface.
 */
#include "VOQIMmiGlobalDispatcher.h"

VOQImplementInterface(VOQIMmiGlobalDispatcher, VOQBaseUnknown)
