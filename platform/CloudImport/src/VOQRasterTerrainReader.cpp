#include "VOQRasterTerrainReader.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <memory>
#include <vector>

#include "VOQCrsIdentification.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQTerrainReadError.h"

namespace {

struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw VOQTerrainReadError("Elevation raster '" + path + "': " + what);
}

void DescribeCrs(const OGRSpatialReference* crs, VOQTerrainSamples& out) {
  if (crs == nullptr || crs->IsEmpty()) return;
  out.crsIdentifier = VOQCrsIdentification::IdentifierOf(*crs);
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  if (crs->exportToWkt(&wkt, options) == OGRERR_NONE && wkt != nullptr) out.crsWkt = wkt;
  CPLFree(wkt);
  out.horizontalUnit = VOQCrsIdentification::HorizontalUnitOf(*crs, &out.horizontalUnitInMetres);
  if (out.verticalUnit.empty()) out.verticalUnit = VOQCrsIdentification::VerticalUnitOf(*crs, nullptr);
}

}  // namespace

VOQTerrainSamples VOQRasterTerrainReader::Read(const std::string& path, std::size_t step) {
  if (step == 0) Fail(path, "the sampling step must be 1 or more");
  if (!VOQGdalEnvironment::IsLocalPath(path.c_str())) Fail(path, "not a local file");
  VOQGdalEnvironment::Prepare();
  VOQGdalErrorCapture errors;

  std::unique_ptr<GDALDataset, DatasetCloser> dataset(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR,
                 nullptr, nullptr, nullptr)));
  if (!dataset) Fail(path, errors.TextOr("GDAL cannot open it"));
  if (dataset->GetRasterCount() < 1) Fail(path, "it has no raster band");
  double g[6];
  if (dataset->GetGeoTransform(g) != CE_None)
    Fail(path, "it has no georeferencing (no geotransform), so its pixels have no position");

  GDALRasterBand* band = dataset->GetRasterBand(1);
  const std::size_t width = static_cast<std::size_t>(dataset->GetRasterXSize());
  const std::size_t height = static_cast<std::size_t>(dataset->GetRasterYSize());
  int hasScale = 0, hasOffset = 0;
  const double scale = band->GetScale(&hasScale);
  const double offset = band->GetOffset(&hasOffset);
  GDALRasterBand* mask = (band->GetMaskFlags() & GMF_ALL_VALID) ? nullptr : band->GetMaskBand();

  VOQTerrainSamples out;
  out.rows = (height + step - 1) / step;
  out.columns = (width + step - 1) / step;
  if (const char* unit = band->GetUnitType(); unit != nullptr) out.verticalUnit = unit;
  DescribeCrs(dataset->GetSpatialRef(), out);
  out.Reserve(out.rows * out.columns);

  std::vector<double> values(width);
  std::vector<GByte> valid(width, 1);
  const int w = static_cast<int>(width);
  for (std::size_t r = 0, kept = 0; r < height; r += step, ++kept) {
    const int row = static_cast<int>(r);
    if (band->RasterIO(GF_Read, 0, row, w, 1, values.data(), w, 1, GDT_Float64, 0, 0, nullptr) != CE_None)
      Fail(path, errors.TextOr("row " + std::to_string(r) + " cannot be read"));
    if (mask != nullptr &&
        mask->RasterIO(GF_Read, 0, row, w, 1, valid.data(), w, 1, GDT_Byte, 0, 0, nullptr) != CE_None)
      Fail(path, errors.TextOr("the nodata mask of row " + std::to_string(r) + " cannot be read"));
    const double py = static_cast<double>(r) + 0.5;
    for (std::size_t c = 0, column = 0; c < width; c += step, ++column) {
      if (valid[c] == 0 || !std::isfinite(values[c])) continue;
      const double px = static_cast<double>(c) + 0.5;
      double value = values[c];
      if (hasScale) value *= scale;
      if (hasOffset) value += offset;
      out.Add(g[0] + px * g[1] + py * g[2], g[3] + px * g[4] + py * g[5], value,
              kept * out.columns + column);
    }
  }
  return out;
}
