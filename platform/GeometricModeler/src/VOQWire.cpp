/*
 * Registers VOQWire as an implementation class, naming VOQDomain as its base.
 */
#include "VOQWire.h"

VOQImplementClass(VOQWire, TypeOfClass_Implementation, VOQDomain, "")
