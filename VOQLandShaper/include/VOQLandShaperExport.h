#pragma once
// Visibility of the module's exported classes and functions.
#include "VOQTypes.h"

#define ExportedByVOQLandShaper VOQ_EXPORT

// The marker that declares the module internal to the platform; answers 1.
extern "C" ExportedByVOQLandShaper int VOQIsPlatformInternalModule();
