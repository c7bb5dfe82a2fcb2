/*
 * Defines the class-object support of the VOQI3DGeoVisu interface.
 */
#include "VOQI3DGeoVisu.h"

VOQImplementInterface(VOQI3DGeoVisu, VOQBaseUnknown)
