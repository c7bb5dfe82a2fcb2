#pragma once
// The arguments of `voq-host terrain FILE --crs ID [--tolerance MM] [--detail N]
// [--zones FILE] [--sampling PERCENT] --out DIR`.
//
// Parse() takes the words after "terrain". FILE is the terrain file (GeoTIFF ".tif"/".tiff",
// SRTM tile ".hgt", x y z text otherwise); --crs the CRS identifier of the file and of the
// model (e.g. "EPSG:32632"); --tolerance the largest vertical deviation of the surface, in
// millimetres, finite and > 0 (default 100); --detail the surface detail, an integer in
// [10, 5000] (default 5000: the tolerance alone decides; a lower detail caps the vertices
// and may leave the surface outside the tolerance); --sampling the percentage of the file's
// samples that the import reads, in (0, 100] (default 100: all; see the import engine's
// "Sampling" for the rows, columns or points it keeps); --zones the working-zone file
// (VOQHostZoneFile; read by the command, not here); --out the folder of the results
// (created when missing). --module PATH may appear too (the module library, see
// VOQHostModuleLoader).
//
// Errors (VOQHostError): a missing FILE, --crs or --out, an option without its value (or an
// empty --zones), an unknown option, a second FILE, a bad number (not wholly a number, out
// of range).
#include <string>
#include <vector>

struct VOQHostTerrainArguments {
  std::string file;
  std::string crs;
  double toleranceMm = 100.0;
  int detail = 5000;
  double samplingPercent = 100.0;
  std::string outDir;
  std::string zonesFile;  // empty: no working zones
  std::string modulePath;

  static VOQHostTerrainArguments Parse(const std::vector<std::string>& words);
  // "GeoTIFF", "SRTM" or "XYZ" from the file's extension.
  static std::string FormatOf(const std::string& file);
  static const char* Usage();
};
