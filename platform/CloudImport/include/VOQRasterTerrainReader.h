#pragma once
// Reads an elevation raster (a GeoTIFF in practice; any single-file raster that GDAL opens)
// into terrain samples.
//
// Input: the path of a local file; GDAL's network file systems are refused.
// Option: step k >= 1 thins the grid: only rows 0, k, 2k, ... and, in them, columns 0, k,
//   2k, ... are kept, so about 1/k² of the samples remain; k = 1 keeps every sample. The
//   last row or column is kept only when its index is a multiple of k.
// Result (VOQTerrainSamples):
// - one sample per kept pixel of band 1 whose value is valid: not nodata (the band's mask,
//   which covers the nodata value, a mask band or an alpha band), and finite;
// - x, y at the pixel's centre in the raster's CRS: for pixel (column c, row r) and the
//   geotransform g, x = g0 + (c + ½) g1 + (r + ½) g2, y = g3 + (c + ½) g4 + (r + ½) g5;
//   GDAL has already turned a "pixel is point" raster into this area convention;
// - z = value × scale + offset of the band (1 and 0 when the band has none), in the band's
//   unit (verticalUnit), else the vertical CRS's unit when the CRS is compound;
// - the grid: rows = ceil(R / k), columns = ceil(C / k) for an R × C raster, and the grid
//   position of each sample;
// - the CRS identifier ("EPSG:n", "EPSG:h+v"), its WKT and its horizontal unit; all empty
//   when the raster has no CRS;
// - the box of the samples.
// Errors: VOQTerrainReadError when the step is 0, the path is not local, GDAL cannot open
//   the file (the message carries GDAL's text), the raster has no band or no geotransform,
//   or a read fails (corrupt or truncated data; GDAL's text again).
// Cost: O(R × C) reads (every row is read whole, a kept row at a time), in bands of rows on
//   up to 8 threads (VOQThreadPool), each through a dataset of its own; O(R × C / k²) memory
//   for the result, sized for every kept pixel while the bands are read. The result does not
//   depend on the number of threads (`threads`, the caller's included; 0: the hardware's, 8
//   at most).
#include <cstddef>
#include <string>

#include "VOQTerrainSamples.h"

class VOQRasterTerrainReader {
 public:
  static VOQTerrainSamples Read(const std::string& path, std::size_t step = 1, std::size_t threads = 0);
};
