/*
 * Maps the factory and display names of terrain formats to a Kind and back, and sends a read to
 * the kernel of that Kind. The name lookups share one table, so a format's names are written once.
 * StepFor turns a sampling percentage into the step that Read passes on to the kernel.
 */
#include "VOQTerrainFileFormat.h"

#include <algorithm>
#include <cmath>

#include "VOQRasterTerrainReader.h"
#include "VOQSrtmTileReader.h"
#include "VOQTerrainReadError.h"
#include "VOQXyzTextReader.h"

namespace {
struct Row {
  VOQTerrainFileFormat::Kind kind;
  const char* factory;
  const char* display;
};
// kUnknown has no row, so lookups that match nothing end in kUnknown or "".
constexpr Row kRows[] = {
    {VOQTerrainFileFormat::kGeoTIFF, "VOQCloudFactoryGeoTIFF", "GeoTIFF"},
    {VOQTerrainFileFormat::kSRTM, "VOQCloudFactorySRTM", "SRTM"},
    {VOQTerrainFileFormat::kXYZ, "VOQCloudFactoryXYZ", "XYZ"},
};
}  // namespace

VOQTerrainFileFormat::Kind VOQTerrainFileFormat::OfFactory(std::string_view factoryName) {
  for (const Row& r : kRows)
    if (factoryName == r.factory) return r.kind;
  return kUnknown;
}

VOQTerrainFileFormat::Kind VOQTerrainFileFormat::OfDisplayName(std::string_view format) {
  for (const Row& r : kRows)
    if (format == r.display) return r.kind;
  return kUnknown;
}

const char* VOQTerrainFileFormat::FactoryName(Kind kind) {
  for (const Row& r : kRows)
    if (r.kind == kind) return r.factory;
  return "";
}

const char* VOQTerrainFileFormat::DisplayName(Kind kind) {
  for (const Row& r : kRows)
    if (r.kind == kind) return r.display;
  return "";
}

std::size_t VOQTerrainFileFormat::StepFor(Kind kind, double percent) {
  // Infinity is refused here too, not treated as 100.
  if (!std::isfinite(percent) || percent <= 0.0) return 0;
  if (percent > 100.0) percent = 100.0;
  // A grid thinned by k in both directions keeps 1/k² of its samples.
  const double k = IsGrid(kind) ? std::sqrt(100.0 / percent) : 100.0 / percent;
  // Beyond a billion every file keeps its first sample only; the cap keeps the cast defined.
  const double rounded = std::min(std::round(k), 1.0e9);
  // Whole steps make the result approximate: 25 percent gives step 2 for a grid and 4 for points,
  // but 50 percent on a grid gives sqrt(2) = 1.41, so step 1 and every sample kept.
  return rounded < 1.0 ? 1 : static_cast<std::size_t>(rounded);
}

VOQTerrainSamples VOQTerrainFileFormat::Read(Kind kind, const std::string& path, std::size_t step) {
  switch (kind) {
    case kGeoTIFF:
      return VOQRasterTerrainReader::Read(path, step);
    case kSRTM:
      return VOQSrtmTileReader::Read(path, step);
    case kXYZ:
      return VOQXyzTextReader::Read(path, step);
    case kUnknown:
      break;
  }
  // Reached for kUnknown and for a value outside the enum.
  throw VOQTerrainReadError("Terrain file '" + path + "': no reader for its format");
}
