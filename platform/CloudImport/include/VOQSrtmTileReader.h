#pragma once
// Reads an SRTM elevation tile (".hgt"): a square grid of big-endian signed 16-bit heights
// in metres, 1201 × 1201 samples (3 arc-seconds) or 3601 × 3601 (1 arc-second), covering one
// degree of latitude and longitude, first row at the north edge, first column at the west
// edge, the edges included. The value -32768 marks a void.
//
// The tile is located by its file name, "N45E006.hgt" naming the tile whose south-west
// corner is 45° N 6° E (see InterpretTileName).
#include <cstddef>
#include <string>
#include <string_view>

#include "VOQTerrainSamples.h"

class VOQSrtmTileReader {
 public:
  // The sample value of a void.
  static constexpr int kVoid = -32768;

  // The tile rule of SRTM file names. The base name is the file name of `path` (directories
  // are not looked at), cut before its last "." when that "." stands at index 2 or later; it
  // must be exactly 7 characters: a latitude hemisphere "N" or "S", two digits of whole
  // degrees, a longitude hemisphere "E" or "W", three digits; letters in either case.
  // Latitude is negated for "S", longitude for "W"; a latitude above 90 or a longitude above
  // 180 breaks the rule. So "N45E006.hgt" gives (45, 6), "s12w077.hgt" (-12, -77), "N45E006"
  // (45, 6), while "N45E006.hgt.zip" (base "N45E006.hgt") and "X45E006.hgt" break it.
  // Answers true with the corner in degrees; false with the corner left at 0 and, in *why
  // when given, what is wrong with the name.
  static bool InterpretTileName(std::string_view path, double& latitude, double& longitude,
                                std::string* why = nullptr);

  // Reads the tile at `path` (a local file).
  // Option: step k >= 1 keeps rows and columns 0, k, 2k, ... as VOQRasterTerrainReader does.
  // Result: one sample per kept grid point that is not a void, with x = degrees east and
  //   y = degrees north of the tile's south-west corner (sample (r, c) of an n × n tile at
  //   x = c / (n - 1), y = (n - 1 - r) / (n - 1)), z the height in metres; the corner itself
  //   in cornerLatitude and cornerLongitude; the grid (rows, columns, positions); CRS
  //   "EPSG:4326" (the tiles' horizontal datum, WGS 84; the heights are EGM96 geoid heights),
  //   horizontal unit "degree", vertical unit "metre"; the box, relative to the corner too.
  // Errors: VOQTerrainReadError when the step is 0, the name breaks the tile rule (the
  //   message says why), the path is not local, the file cannot be opened (GDAL's text), its
  //   size is not that of a 1201 or 3601 tile, or reading fails.
  // Cost: O(n²) to read and decode, O(n² / k²) memory for the result.
  static VOQTerrainSamples Read(const std::string& path, std::size_t step = 1);
};
