/*
 * Fills the four default values of the terrain parameters, with lengths multiplied by the scale of
 * the feature's model.
 */
#include "VOQCldTerrainInitValue.h"

#include "VOQCldToleranceInitValue.h"

void VOQCldTerrainInitValue::InitExcavation(const VOQISpecObject_var& feature, double height[4], double slope[4]) {
  // At a scale of 2 the height values become 20, -2000, 2000 and 0.2; the slope is a plain real
  // and is not scaled.
  const double s = VOQCldToleranceInitValue::Scale(feature);
  height[0] = 10.0 * s;
  height[1] = -1000.0 * s;
  height[2] = 1000.0 * s;
  height[3] = 0.1 * s;
  slope[0] = 1.0;
  slope[1] = 0.0;
  slope[2] = 10.0;
  slope[3] = 1.0;
}

void VOQCldTerrainInitValue::InitRefineTerrain(const VOQISpecObject_var& feature, double values[4]) {
  const double s = VOQCldToleranceInitValue::Scale(feature);
  values[0] = 10.0 * s;
  values[1] = 0.0;
  values[2] = 1000.0 * s;
  values[3] = s;
}

void VOQCldTerrainInitValue::InitTerrainSurface(const VOQISpecObject_var& feature, double values[4]) {
  InitRefineTerrain(feature, values);
}
