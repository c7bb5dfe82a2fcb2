#pragma once
// An image that voq-host drape lays on a terrain, as the host checks it before any work.
//
// Inspect() opens the file with GDAL (read-only, its header only) and refuses, naming the
// file: a file that does not exist or is not a regular file, one that GDAL cannot open as a
// raster (GDAL's reason), one without geotransform (none in the file and no world file GDAL
// reads beside it, such as .pgw or .wld), a geotransform that is rotated or not north up
// (only north-up images can be draped: columns west to east, rows north to south), an
// image without CRS when no --image-crs is given, and a CRS that the geolocation services do
// not know (VOQCrsDefinition) or whose box cannot be converted into the model's CRS.
//
// The CRS: the one --image-crs gives, else the file's own, identified as "EPSG:n" when OGR
// can (VOQCrsIdentification) and otherwise given as its PROJ.4 text, which is what the
// image mapping takes. Corners: upper-left (x, y) and lower-right (x, y) of the image's
// outer edges in its CRS's units; ModelCorners() gives them in model units, millimetres for
// lengths (units x 1000) and degrees for a geographic CRS. `box` is the image's plan box
// converted into the model's CRS (its units), which `overlaps` compares with the terrain's.
#include <array>
#include <string>

#include "VOQHostDrapeArguments.h"
#include "VOQHostPlanBox.h"

class VOQCrsDefinition;

class VOQHostDrapeImage {
 public:
  std::string path;      // as given
  std::string absolute;  // made absolute
  int columns = 0, rows = 0, bands = 0;
  std::string crs;
  bool crsGiven = false;    // by --image-crs
  bool geographic = false;  // corners in degrees
  std::array<double, 4> corners{};  // upper-left x, y, lower-right x, y
  VOQHostPlanBox box;               // in the model's CRS
  bool overlaps = false;

  static VOQHostDrapeImage Inspect(const VOQHostDrapeArguments::Image& image, const VOQCrsDefinition& model);
  std::array<double, 4> ModelCorners() const;
};
