/*
 * Defines the meta object of VOQIMechanicalFeature, which VOQMechanicalFeatureExt registers itself
 * under.
 */
#include "VOQIMechanicalFeature.h"

VOQImplementInterface(VOQIMechanicalFeature, VOQBaseUnknown)
