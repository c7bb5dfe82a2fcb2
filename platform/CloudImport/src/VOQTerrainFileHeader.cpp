/*
 * Opens a GeoTIFF through GDAL and fills in its grid size, CRS, units and plan box, then on
 * request the height range of band 1. The cheap facts come first, and the pass over the band runs
 * only when heights are asked for. Failures come back as false with a reason, in contrast to the
 * readers, which throw.
 */
#include "VOQTerrainFileHeader.h"

#include <gdal_priv.h>

#include <algorithm>
#include <memory>

#include "VOQCrsIdentification.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"

namespace {
struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
}  // namespace

bool VOQTerrainFileHeader::Read(VOQTerrainFileFormat::Kind kind, const std::string& path, bool heights,
                                VOQTerrainFileHeader& header, std::string& why) {
  // Drops what an earlier read left. A later failure can still leave some fields filled, so the
  // caller should use the header only after true.
  header = VOQTerrainFileHeader();
  if (kind != VOQTerrainFileFormat::kGeoTIFF) {
    why = "a file of this format has no header";
    return false;
  }
  if (!VOQGdalEnvironment::IsLocalPath(path.c_str())) {
    why = "'" + path + "' is not a local file";
    return false;
  }
  VOQGdalEnvironment::Prepare();
  // Declared before the dataset, so it is destroyed after the dataset has been closed.
  VOQGdalErrorCapture errors;
  std::unique_ptr<GDALDataset, DatasetCloser> dataset(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (!dataset) {
    why = errors.TextOr("GDAL cannot open '" + path + "'");
    return false;
  }
  double g[6];
  if (dataset->GetRasterCount() < 1 || dataset->GetGeoTransform(g) != CE_None) {
    why = "'" + path + "' has no georeferenced band";
    return false;
  }
  header.columns = static_cast<std::size_t>(dataset->GetRasterXSize());
  header.rows = static_cast<std::size_t>(dataset->GetRasterYSize());
  GDALRasterBand* band = dataset->GetRasterBand(1);
  // The band's own unit wins; the vertical unit of the CRS below only fills in when the band names
  // none.
  if (const char* unit = band->GetUnitType(); unit != nullptr) header.verticalUnit = unit;
  if (const OGRSpatialReference* crs = dataset->GetSpatialRef(); crs != nullptr && !crs->IsEmpty()) {
    header.crsIdentifier = VOQCrsIdentification::IdentifierOf(*crs);
    header.horizontalUnit = VOQCrsIdentification::HorizontalUnitOf(*crs, &header.horizontalUnitInMetres);
    if (header.verticalUnit.empty()) header.verticalUnit = VOQCrsIdentification::VerticalUnitOf(*crs, nullptr);
  }

  // The four corner pixel centres bound every centre, whatever the rotation terms.
  const double lastColumn = static_cast<double>(header.columns) - 0.5;
  // Centres lie half a pixel inside the raster edges. With 4 columns, 3 rows, origin (100, 200)
  // and pixels of 10 by -10, x runs from 105 to 135 and y from 175 to 195.
  const double lastRow = static_cast<double>(header.rows) - 0.5;
  // The first corner must replace the initial zeros, or the box would always reach to 0.
  bool first = true;
  for (double px : {0.5, lastColumn})
    for (double py : {0.5, lastRow}) {
      const double x = g[0] + px * g[1] + py * g[2];
      const double y = g[3] + px * g[4] + py * g[5];
      header.xMin = first ? x : std::min(header.xMin, x);
      header.xMax = first ? x : std::max(header.xMax, x);
      header.yMin = first ? y : std::min(header.yMin, y);
      header.yMax = first ? y : std::max(header.yMax, y);
      first = false;
    }
  if (!heights) return true;

  double range[2];
  // FALSE asks for the exact range instead of an approximate one.
  if (band->ComputeRasterMinMax(FALSE, range) != CE_None) {
    why = errors.TextOr("'" + path + "' has no valid height");
    return false;
  }
  int hasScale = 0, hasOffset = 0;
  const double scale = band->GetScale(&hasScale);
  const double offset = band->GetOffset(&hasOffset);
  // The range is of stored values, so the scale applies before the offset.
  for (double& v : range) {
    if (hasScale) v *= scale;
    if (hasOffset) v += offset;
  }
  // A negative scale swaps the ends: 10 to 20 with scale -1 and offset 5 becomes -5 to -15.
  header.zMin = std::min(range[0], range[1]);
  header.zMax = std::max(range[0], range[1]);
  return true;
}
