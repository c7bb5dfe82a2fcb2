#pragma once
// Resolutions of the cloud modeler: the distances under which two positions are one.
#include "VOQTolerance.h"

class VOQGeoFactory;

class VOQCldTolerance {
 public:
  // The position (G0) resolution of the geometry of `factory`, millimetres: two points
  // closer than this are the same point (chaining polylines end to end, snapping a break line
  // to a vertex). The stand-in's factories all model at the standard scale, where it is
  // 0.001 mm; a null factory answers the same.
  static double ResolutionG0(const VOQGeoFactory* factory);
  // The tolerance object of the geometry of `factory`: at the standard scale, resolution and
  // tolerance lengths of 0.001 mm and no error; a null factory answers the same.
  static const VOQTolerance& GetTolerance(const VOQGeoFactory* factory);
};
