#pragma once
// What the header of a terrain file tells without reading its samples one by one: the grid,
// the CRS and units, and the box of the pixel centres. Only rasters read by GDAL (GeoTIFF)
// have one; an SRTM tile and an "x y z" text carry no header.
//
// The box: x and y over the centres of the raster's pixels (GDAL's geotransform, as
// VOQRasterTerrainReader places samples), z over the valid values of band 1 (nodata, the
// mask and non-finite values left out; band scale and offset applied). It may be wider than
// the box of the valid samples when whole border rows or columns are nodata.
#include <cstddef>
#include <string>

#include "VOQTerrainFileFormat.h"

class VOQTerrainFileHeader {
 public:
  std::size_t rows = 0;
  std::size_t columns = 0;
  // As VOQTerrainSamples holds them.
  std::string crsIdentifier;
  std::string horizontalUnit;
  double horizontalUnitInMetres = 0.0;
  std::string verticalUnit;
  double xMin = 0.0, xMax = 0.0, yMin = 0.0, yMax = 0.0, zMin = 0.0, zMax = 0.0;

  // Reads the header of `path` in format `kind`; with `heights` false the z range is not
  // computed (it costs a pass over the band) and stays 0. False, with `why` set, when the
  // format has no header, the path is not local, GDAL cannot open the file (its text), it
  // has no band or no geotransform, or (heights asked) the band has no valid value.
  static bool Read(VOQTerrainFileFormat::Kind kind, const std::string& path, bool heights,
                   VOQTerrainFileHeader& header, std::string& why);
};
