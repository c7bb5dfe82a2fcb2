/*
 * Defines the meta object of VOQIMechanicalTool, which VOQMechanicalToolExt registers itself
 * under.
 */
#include "VOQIMechanicalTool.h"

VOQImplementInterface(VOQIMechanicalTool, VOQBaseUnknown)
