/*
 * Defines the meta object of VOQIMMNotifier, which VOQMMNotifierExt registers itself under.
 */
#include "VOQIMMNotifier.h"

VOQImplementInterface(VOQIMMNotifier, VOQBaseUnknown)
