/*
 * Defines the class-object support of the VOQIGraphicMaterial interface.
 */
#include "VOQIGraphicMaterial.h"

VOQImplementInterface(VOQIGraphicMaterial, VOQBaseUnknown)
