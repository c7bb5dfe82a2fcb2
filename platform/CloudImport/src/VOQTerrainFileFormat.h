#pragma once
// The terrain file formats of the import stand-in, the names the host gives them, and the
// kernel that reads each:
//   reader factory            display name  kernel                    read as
//   "VOQCloudFactoryGeoTIFF"  "GeoTIFF"     VOQRasterTerrainReader    a grid
//   "VOQCloudFactorySRTM"     "SRTM"        VOQSrtmTileReader         a grid
//   "VOQCloudFactoryXYZ"      "XYZ"         VOQXyzTextReader          scattered points
// Names compare exactly (case-sensitive), as the host compares format names.
#include <cstddef>
#include <string>
#include <string_view>

#include "VOQTerrainSamples.h"

class VOQTerrainFileFormat {
 public:
  enum Kind { kUnknown = 0, kGeoTIFF, kSRTM, kXYZ };

  static Kind OfFactory(std::string_view factoryName);
  static Kind OfDisplayName(std::string_view format);
  // "" for kUnknown.
  static const char* FactoryName(Kind kind);
  static const char* DisplayName(Kind kind);
  static bool IsGrid(Kind kind) { return kind == kGeoTIFF || kind == kSRTM; }

  // The thinning step that keeps about `percent` of the samples (the import's sampling, a
  // percentage: 100 keeps every sample): a grid keeps every k-th row and column,
  // k = round(sqrt(100 / percent)); scattered points every k-th point, k = round(100 / percent);
  // k >= 1, and a percentage above 100 counts as 100. 0 for a percentage that is not above 0
  // or not finite (no step fits).
  static std::size_t StepFor(Kind kind, double percent);

  // Reads `path` with the kernel of `kind` at `step` (see the kernels for units and order).
  // Throws VOQTerrainReadError when the file cannot be read, and for kUnknown.
  static VOQTerrainSamples Read(Kind kind, const std::string& path, std::size_t step);
};
