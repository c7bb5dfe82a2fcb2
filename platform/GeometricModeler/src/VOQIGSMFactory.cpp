/*
 * Ties VOQIGSMFactory to its base VOQBaseUnknown through the interface macro.
 */
#include "VOQIGSMFactory.h"

VOQImplementInterface(VOQIGSMFactory, VOQBaseUnknown)
