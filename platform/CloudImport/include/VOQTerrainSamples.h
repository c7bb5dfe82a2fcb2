#pragma once
// What a terrain reader of the import stand-in gives back: the elevation samples of one
// file, with, for a raster, the grid they came from, and the CRS and box of the points.
//
// Units are those of the file: x and y in the unit of its CRS (metres, feet, or degrees
// for a geographic one), z as the file stores it. Nothing is converted to the model's
// millimetres here; that is the importer's business.
#include <cstddef>
#include <string>
#include <vector>

#include "VOQUninitialisedAllocator.h"

class VOQTerrainSamples {
 public:
  // Arrays that readers size first and fill on several threads (no zeroing pass first).
  using Values = std::vector<double, VOQUninitialisedAllocator<double>>;
  using Positions = std::vector<std::size_t, VOQUninitialisedAllocator<std::size_t>>;

  // Coordinates of the valid samples, one entry per sample in each array, in reading order:
  // rows from the first one of the file (north at the top for a north-up raster), columns
  // from the left; the lines of a text file in file order.
  Values x, y, z;

  // Shape of the grid the samples were taken from, after thinning (see the readers' step):
  // rows and columns of kept samples, valid or not. Both 0 for scattered points.
  std::size_t rows = 0;
  std::size_t columns = 0;
  // For a grid: the position row * columns + column of each sample in that grid, in
  // increasing order, so a caller can tell which cells have their four corners valid and
  // triangulate those. Empty for scattered points.
  Positions gridIndex;
  // A raster's georeferencing (GDAL's six coefficients) and the pixels between kept samples,
  // when x and y are exactly the reader's affine function of the grid position (sample at
  // row r, column c of the kept grid: pixel centre c * step + 0.5, r * step + 0.5, then
  // x = geo[0] + px geo[1] + py geo[2], y = geo[3] + px geo[4] + py geo[5]); step 0 otherwise.
  double geo[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  std::size_t step = 0;

  // CRS of x and y: "EPSG:n", "EPSG:h+v" for a compound, or empty when the file gives none
  // or no identifier fits (see VOQCrsIdentification); crsWkt holds the file's definition as
  // WKT2 whenever the file has a CRS, so an unidentified CRS is not lost.
  std::string crsIdentifier;
  std::string crsWkt;
  // Unit of x and y (from the CRS: "metre", "US survey foot", "degree") and its length in
  // metres, 0 for an angular unit; empty and 0 when unknown.
  std::string horizontalUnit;
  double horizontalUnitInMetres = 0.0;
  // Unit of z as the file states it (a raster band's unit, or the vertical CRS's), empty
  // when the file does not say.
  std::string verticalUnit;

  // SRTM tiles only: the tile's south-west corner, in degrees, from the file name. x and y
  // of the samples are then degrees east and north of that corner (0 to 1), as the import
  // build expects them; absolute longitude = cornerLongitude + x, latitude = cornerLatitude + y.
  bool hasTileCorner = false;
  double cornerLatitude = 0.0;
  double cornerLongitude = 0.0;

  // Bounding box of the samples, in the units above; empty (minimum above maximum) when
  // there is no sample.
  double xMin = 1.0, xMax = -1.0, yMin = 1.0, yMax = -1.0, zMin = 1.0, zMax = -1.0;

  std::size_t Count() const { return z.size(); }
  bool IsBoxEmpty() const { return xMin > xMax; }
  // Appends a sample and widens the box; `cell` is its grid position (ignored, and not
  // recorded, for scattered points, i.e. when columns is 0).
  void Add(double px, double py, double pz, std::size_t cell = 0);
  void Reserve(std::size_t n);
};
