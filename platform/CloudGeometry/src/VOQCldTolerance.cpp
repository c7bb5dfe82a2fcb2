#include "VOQCldTolerance.h"

double VOQCldTolerance::ResolutionG0(const VOQGeoFactory*) { return 0.001; }

const VOQTolerance& VOQCldTolerance::GetTolerance(const VOQGeoFactory*) {
  static const VOQTolerance standard(ResolutionG0(nullptr), ResolutionG0(nullptr));
  return standard;
}
