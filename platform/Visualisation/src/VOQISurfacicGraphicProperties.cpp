/*
 * Defines the class-object support of the VOQISurfacicGraphicProperties interface.
 */
#include "VOQISurfacicGraphicProperties.h"

VOQImplementInterface(VOQISurfacicGraphicProperties, VOQBaseUnknown)
