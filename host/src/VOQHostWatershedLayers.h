#pragma once
// The GeoPackage of `voq-host watershed`: the results of a watershed analysis as layers that
// GIS tools open, in the CRS of the run (coordinates: model millimetres / 1000, the model's
// origin being the CRS's; lengths in metres and areas in square metres for a CRS in metres).
//
//   basins         polygons of each basin's triangles, holes kept (VOQHostTriangleOutline);
//                  id (the basin's number), name, area_m2 (plan), outlet_m (level of its
//                  outlet), depth_m (outlet above sink), colour ("#rrggbb", its cell's)
//   ridges         lines; name
//   valleys        lines; name
//   drop_paths     lines from each drop's start on the terrain downhill; start_x, start_y
//                  (the point given)
//   longest_paths  lines; basin_id, length_m (3-D)
//   slope_vectors  points at the centres of the slope arrows; azimuth (degrees clockwise
//                  from grid north, the way water runs), slope (rise over run)
//   catchments     polygons of the contributing area of each input; input_kind ("point" or
//                  "line"), input (its number in the catchment file, from 1), area_m2
//
// Every layer is made, empty when there is nothing to put in it; a basin without longest path
// has no line in longest_paths.
// Errors: those of VOQHostGeoPackage (VOQHostError).
#include <string>

#include "VOQHostWatershedResults.h"

class VOQHostWatershedLayers {
 public:
  static void Write(const std::string& path, const std::string& crs, const VOQHostWatershedResults& results);
  // "#rrggbb", lower case.
  static std::string ColourText(const VOQHostWatershedResults::Colour& colour);
};
