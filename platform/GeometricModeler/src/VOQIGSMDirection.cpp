/*
 * Ties VOQIGSMDirection to its base VOQBaseUnknown through the interface macro.
 */
#include "VOQIGSMDirection.h"

VOQImplementInterface(VOQIGSMDirection, VOQBaseUnknown)
