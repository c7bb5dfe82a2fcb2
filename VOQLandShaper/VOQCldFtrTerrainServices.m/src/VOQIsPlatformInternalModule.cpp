/*
 * Defines a function without input that answers 1 on each call.
 */
#include "VOQLandShaperExport.h"

int VOQIsPlatformInternalModule() { return 1; }
