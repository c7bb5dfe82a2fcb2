#pragma once
// Makes the polyline smoother (VOQIPGMBtoSmoothingOper) on a copy of the points, with one
// reference for the caller, who releases it. `points` must be a non-empty set of dimension 3
// (x, y, z, millimetres, in polyline order); the result bodies go into `factory`. Null for a
// null factory, configuration or set, a set of another dimension or without point, a
// coordinate that is not finite, when memory is exhausted or when the fault point
// "VOQPGMBtoCreateSmoothingOper" is armed. O(n).
#include "VOQGeoFactory.h"
#include "VOQIPGMBtoSmoothingOper.h"
#include "VOQMathSetOfPointsND.h"
#include "VOQSoftwareConfiguration.h"

VOQIPGMBtoSmoothingOper* VOQPGMBtoCreateSmoothingOper(VOQGeoFactory* factory, VOQSoftwareConfiguration* configuration,
                                                      const VOQMathSetOfPointsND* points);
