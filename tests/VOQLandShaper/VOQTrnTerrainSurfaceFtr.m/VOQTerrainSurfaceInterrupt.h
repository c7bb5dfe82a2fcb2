#pragma once
// Whether the user asks terrain surfaces of the tests to stop (see the .cpp).
#include "VOQIInterrupt.h"

struct VOQTerrainSurfaceInterrupt {
  static bool stop;
};
