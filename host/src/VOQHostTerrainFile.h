#pragma once
// What the host learns of a terrain file before it imports it: its format, the CRS of its
// coordinates, and how many samples it holds, so that a run can refuse before it reads.
//
// Format by extension: GeoTIFF (".tif", ".tiff", any case), SRTM tile (".hgt"), "x y z" text
// otherwise (FormatOf).
// CRS: a GeoTIFF's own (its GeoKeys through GDAL, identified as the import's header reading
// identifies it, VOQCrsIdentification: "EPSG:4326", "EPSG:32632+5773"); an SRTM tile's is
// WGS 84 degrees, "EPSG:4326"; a text has none. A GeoTIFF whose CRS has no identifier gives
// an empty `crs` with its name in `unidentifiedCrs`.
// Samples: a raster's grid (rows x columns, from its header, without reading a sample); a
// text's lines, counted when the file is small (64 KiB) and estimated otherwise from its
// size and the length of its first lines (lines of an x y z text are alike in length).
//
// Errors (VOQHostError): "FILE: no such file" (or not a regular file), "FILE: cannot be
// read". A raster that GDAL cannot open is left to the import to report (with GDAL's reason):
// its grid is then 0 x 0.
// Cost: a GeoTIFF's header; at most 64 KiB of a text; an SRTM tile's size.
#include <cstdint>
#include <string>

class VOQHostTerrainFile {
 public:
  std::string path;      // as given
  std::string absolute;  // made absolute, as the import is given it
  std::string format;    // "GeoTIFF", "SRTM" or "XYZ"
  std::uint64_t rows = 0, columns = 0;  // rasters; 0 for a text or an unknown grid
  std::uint64_t samples = 0;            // in the whole file
  bool estimated = false;               // `samples` estimated (a large text)
  std::string crs;
  std::string unidentifiedCrs;

  static VOQHostTerrainFile Inspect(const std::string& path);
  static std::string FormatOf(const std::string& path);

  bool IsGrid() const { return format != "XYZ"; }
  // The samples an import at `samplingPercent` reads (VOQHostImportOptions::SampleStep).
  std::uint64_t SamplesRead(double samplingPercent) const;
  // Why an import that gave no sample gave none: "holds no valid height" (a raster all
  // nodata), "holds no point" (an empty text); empty when the file does hold valid samples.
  // Cost: a pass over the file.
  std::string WhyNoSample() const;
};
