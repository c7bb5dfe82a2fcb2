#pragma once
// Default value, lower bound, upper bound and step of the knowledge parameters of the terrain
// features, in this order, scaled by the tolerance scale s of the feature's model
// (VOQCldToleranceInitValue::Scale). Lengths in millimetres. Keeps no state.
#include "VOQISpecObject.h"
#include "VOQLandShaperExport.h"

class ExportedByVOQLandShaper VOQCldTerrainInitValue {
 public:
  // Excavation: height (10 s, -1000 s, 1000 s, 0.1 s); slope (1, 0, 10, 1), not scaled.
  static void InitExcavation(const VOQISpecObject_var& feature, double height[4], double slope[4]);
  // Refine-terrain threshold: (10 s, 0, 1000 s, s).
  static void InitRefineTerrain(const VOQISpecObject_var& feature, double values[4]);
  // Terrain-surface tolerance: the same values as the refine-terrain threshold.
  static void InitTerrainSurface(const VOQISpecObject_var& feature, double values[4]);
};
