/*
 * Defines the meta object of VOQIContextualSubMenu, based on VOQBaseUnknown.
 */
#include "VOQIContextualSubMenu.h"

VOQImplementInterface(VOQIContextualSubMenu, VOQBaseUnknown)
