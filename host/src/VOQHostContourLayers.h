#pragma once
// The GeoPackage of `voq-host contours`: a contour map as layers that GIS tools open, in the
// CRS of the run (coordinates: model millimetres / 1000, the model's origin being the CRS's).
//
//   major_contours, minor_contours  lines, each curve whole (without its label gaps);
//                                   altitude (metres)
//   labels                          points at the labels' anchors, at their level; text,
//                                   angle (degrees)
//   summits, depressions, passes,   points; altitude (metres)
//   spot_heights
//
// Every layer is made, empty when there is nothing to put in it; a curve of fewer than two
// points has no line.
// Errors: those of VOQHostGeoPackage (VOQHostError).
#include <string>

#include "VOQHostContourMap.h"

class VOQHostContourLayers {
 public:
  static void Write(const std::string& path, const std::string& crs, const VOQHostContourMap::Results& results);
};
