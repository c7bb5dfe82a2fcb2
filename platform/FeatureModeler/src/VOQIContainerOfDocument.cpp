/*
 * Defines the meta object of VOQIContainerOfDocument, based on VOQBaseUnknown.
 */
#include "VOQIContainerOfDocument.h"

VOQImplementInterface(VOQIContainerOfDocument, VOQBaseUnknown)
