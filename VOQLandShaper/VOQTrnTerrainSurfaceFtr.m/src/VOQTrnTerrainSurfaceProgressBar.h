#pragma once
// The progress object of one terrain-surface build: the modeler's progress object, which the
// build connects to the feature's interrupt function. Made with VOQBaseUnknown::operator new
// (null when memory is exhausted) and released at the end of the build.
#include "VOQZEKProgressBar.h"

class VOQTrnTerrainSurfaceProgressBar : public VOQZEKProgressBar {
 public:
  VOQTrnTerrainSurfaceProgressBar() = default;
  ~VOQTrnTerrainSurfaceProgressBar() override;
};
