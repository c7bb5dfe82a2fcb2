/*
 * Instantiates the platform's interface macro for VOQICLDGeom, with VOQBaseUnknown as its base.
 */
#include "VOQICLDGeom.h"

VOQImplementInterface(VOQICLDGeom, VOQBaseUnknown)
