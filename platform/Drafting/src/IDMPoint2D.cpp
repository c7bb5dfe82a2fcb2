/*
 * Supplies the definitions behind IDMPoint2D, an interface derived from VOQBaseUnknown.
 */
#include "IDMPoint2D.h"

VOQImplementInterface(IDMPoint2D, VOQBaseUnknown)
