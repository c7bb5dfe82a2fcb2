#include "VOQCldTolerance.h"

double VOQCldTolerance::ResolutionG0(const VOQGeoFactory*) { return 0.001; }
