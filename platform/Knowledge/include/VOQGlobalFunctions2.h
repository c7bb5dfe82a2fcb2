#pragma once
// Entry points of the knowledge layer's global services.
#include "VOQIScalesServices.h"

class VOQGlobalFunctions2 {
 public:
  // The process's scale services, counted; null when the fault point
  // "VOQGlobalFunctions2::GetScalesServices" is armed (a host without them).
  static VOQIScalesServices_var GetScalesServices();
};
