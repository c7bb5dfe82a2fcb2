#pragma once
// The description of one raster file (VOQTrnGdalServices::GetInfo,
// VOQTrnGdalPrivateServices::CreateStructInfo). The caller owns it and deletes it.
#include <vector>

#include "VOQString.h"

struct t_info {
  // Driver short name, "/", driver long name ("GTiff/GeoTIFF").
  VOQUnicodeString driver;
  // The first file of the dataset's file list; empty when it lists none.
  VOQUnicodeString file;
  int xSize = 0;
  int ySize = 0;
  int bandCount = 0;
  // "PROJCS" of a projected CRS, "GEOGCS" of a geographic one, else empty.
  VOQUnicodeString crsName;
  // PROJ.4 text of the CRS; empty when it cannot be exported.
  VOQUnicodeString proj4;
  // The six coefficients in GDAL's order when the dataset is georeferenced, else empty.
  std::vector<double> geoTransform;
  // Corners as (x, y); (y, x), that is latitude first, for a geographic CRS. Without a
  // geotransform, GDAL's default one (pixel and line numbers) places them with upper and
  // lower exchanged: upper left (0, Y), lower right (X, 0).
  double upperLeft[2] = {0.0, 0.0};
  double upperRight[2] = {0.0, 0.0};
  double lowerRight[2] = {0.0, 0.0};
  double lowerLeft[2] = {0.0, 0.0};
};
