/*
 * Holds only the class registration of the 2D representation base.
 */
#include "VOQ2DRep.h"

VOQImplementClass(VOQ2DRep, TypeOfClass_Implementation, VOQRep, "")
