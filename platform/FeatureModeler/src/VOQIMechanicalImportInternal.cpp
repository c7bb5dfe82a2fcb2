/*
 * Defines the meta object of VOQIMechanicalImportInternal, which VOQMechanicalImportInternalExt
 * registers itself under.
 */
#include "VOQIMechanicalImportInternal.h"

VOQImplementInterface(VOQIMechanicalImportInternal, VOQBaseUnknown)
