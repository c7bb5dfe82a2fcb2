/*
 * Invokes the class implementation macro for VOQShell, naming VOQDomain.
 */
#include "VOQShell.h"

VOQImplementClass(VOQShell, TypeOfClass_Implementation, VOQDomain, "")
