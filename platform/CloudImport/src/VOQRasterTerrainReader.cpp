/*
 * Reads the first band of a local, georeferenced raster through GDAL into parallel arrays of x, y,
 * z and grid index, keeping every step-th row and column and dropping nodata and non-finite cells.
 * The calling thread opens the file and takes its size, geotransform, scale, offset and CRS. Pool
 * tasks then fill separate slices of arrays sized beforehand, each with its own box, count and
 * fault. Once they are done, the calling thread throws the first fault or closes up the slices and
 * merges the boxes.
 */
#include "VOQRasterTerrainReader.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "VOQCldLattice.h"
#include "VOQCrsIdentification.h"
#include "VOQGdalEnvironment.h"
#include "VOQGdalErrorCapture.h"
#include "VOQTerrainReadError.h"
#include "VOQThreadPool.h"

namespace {

// Lets unique_ptr release a dataset through GDALClose on every exit, including the throws of Fail.
struct DatasetCloser {
  void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};

// Threads of a read at most: beyond them the disk, not the conversion, sets the pace.
constexpr std::size_t kMaxThreads = 8;

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw VOQTerrainReadError("Elevation raster '" + path + "': " + what);
}

void DescribeCrs(const OGRSpatialReference* crs, VOQTerrainSamples& out) {
  if (crs == nullptr || crs->IsEmpty()) return;
  out.crsIdentifier = VOQCrsIdentification::IdentifierOf(*crs);
  // Starts as null because the export may fail without setting it; CPLFree accepts null, so one
  // call serves both outcomes.
  char* wkt = nullptr;
  const char* const options[] = {"FORMAT=WKT2_2019", nullptr};
  if (crs->exportToWkt(&wkt, options) == OGRERR_NONE && wkt != nullptr) out.crsWkt = wkt;
  CPLFree(wkt);
  out.horizontalUnit = VOQCrsIdentification::HorizontalUnitOf(*crs, &out.horizontalUnitInMetres);
  // A unit stated by the band itself takes precedence, which is why Read fills verticalUnit before
  // it calls this function.
  if (out.verticalUnit.empty()) out.verticalUnit = VOQCrsIdentification::VerticalUnitOf(*crs, nullptr);
}

}  // namespace

VOQTerrainSamples VOQRasterTerrainReader::Read(const std::string& path, std::size_t step, std::size_t threadCount) {
  // A zero step would divide by zero in the grid size below.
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
  // The mask is read only if GDAL does not report all pixels as valid, which spares a second read
  // per row.
  const bool masked = (band->GetMaskFlags() & GMF_ALL_VALID) == 0;

  VOQTerrainSamples out;
  // Rounded up, since row 0 is always kept: 10 rows at step 4 keep rows 0, 4 and 8, and (10 + 3) /
  // 4 = 3.
  out.rows = (height + step - 1) / step;
  out.columns = (width + step - 1) / step;
  if (const char* unit = band->GetUnitType(); unit != nullptr) out.verticalUnit = unit;
  DescribeCrs(dataset->GetSpatialRef(), out);

  // Bands of kept rows read on the pool, each through a dataset of its own (a GDAL dataset
  // serves one thread at a time): a band writes its samples from the grid position of its
  // first row on, and the bands are then closed up in order, so the result is that of one
  // reading thread.
  const std::size_t nodes = out.rows * out.columns;
  out.x.resize(nodes);
  out.y.resize(nodes);
  out.z.resize(nodes);
  out.gridIndex.resize(nodes);
  const std::size_t threads =
      threadCount != 0 ? threadCount : std::min<std::size_t>(VOQThreadPool::HardwareThreads(), kMaxThreads);
  // Several bands per thread even out the load when some take longer. The cap at the row count
  // gives each band at least one row.
  const std::size_t bands = std::min(out.rows, 4 * threads);
  struct Band {
    std::size_t first = 0, count = 0;  // kept rows from `first`, samples written
    double box[6] = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0};
    std::string fault;
  };
  std::vector<Band> parts(bands);
  // Integer division spreads the remainder: 10 rows in 4 bands start at 0, 2, 5 and 7, so they
  // hold 2, 3, 2 and 3 rows.
  for (std::size_t b = 0; b < bands; ++b) parts[b].first = out.rows * b / bands;
  // Failures are noted in the band's fault and not thrown, so that they are raised on the calling
  // thread after the pool has finished.
  const auto read = [&](std::size_t b) {
    Band& part = parts[b];
    const std::size_t last = b + 1 < bands ? parts[b + 1].first : out.rows;
    VOQGdalErrorCapture bandErrors;
    std::unique_ptr<GDALDataset, DatasetCloser> own;
    GDALDataset* source = dataset.get();
    if (bands > 1) {
      own.reset(GDALDataset::FromHandle(
          GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY | GDAL_OF_VERBOSE_ERROR, nullptr, nullptr, nullptr)));
      if (!own) {
        part.fault = bandErrors.TextOr("GDAL cannot open it again");
        return;
      }
      source = own.get();
    }
    GDALRasterBand* heights = source->GetRasterBand(1);
    GDALRasterBand* mask = masked ? heights->GetMaskBand() : nullptr;
    std::vector<double> values(width);
    // Filled with 1 so that every pixel counts as valid when there is no mask to overwrite it.
    std::vector<GByte> valid(width, 1);
    const int w = static_cast<int>(width);
    std::size_t at = part.first * out.columns;
    for (std::size_t kept = part.first; kept < last; ++kept) {
      const std::size_t r = kept * step;
      const int row = static_cast<int>(r);
      if (heights->RasterIO(GF_Read, 0, row, w, 1, values.data(), w, 1, GDT_Float64, 0, 0, nullptr) != CE_None) {
        part.fault = bandErrors.TextOr("row " + std::to_string(r) + " cannot be read");
        return;
      }
      if (mask != nullptr &&
          mask->RasterIO(GF_Read, 0, row, w, 1, valid.data(), w, 1, GDT_Byte, 0, 0, nullptr) != CE_None) {
        part.fault = bandErrors.TextOr("the nodata mask of row " + std::to_string(r) + " cannot be read");
        return;
      }
      for (std::size_t c = 0, column = 0; c < width; c += step, ++column) {
        // Skipped cells take no slot, so samples stay dense within the band and only gridIndex
        // tells which cells are absent.
        if (valid[c] == 0 || !std::isfinite(values[c])) continue;
        double value = values[c];
        // Scale comes before offset, as GDAL defines them: a stored 200 with scale 0.1 and offset
        // -50 gives -30.
        if (hasScale) value *= scale;
        if (hasOffset) value += offset;
        double xyz[3] = {0.0, 0.0, value};
        VOQCldLattice::NodePosition(g, static_cast<double>(step), kept, column, xyz[0], xyz[1]);
        // The first sample seeds both ends of each axis, replacing the inverted limits that mark
        // an empty box.
        if (part.count == 0)
          for (int d = 0; d < 3; ++d) part.box[2 * d] = part.box[2 * d + 1] = xyz[d];
        for (int d = 0; d < 3; ++d) {
          part.box[2 * d] = std::min(part.box[2 * d], xyz[d]);
          part.box[2 * d + 1] = std::max(part.box[2 * d + 1], xyz[d]);
        }
        out.x[at] = xyz[0];
        out.y[at] = xyz[1];
        out.z[at] = xyz[2];
        // Counts cells of the thinned grid, not of the raster: with 5 kept columns, kept row 2 and
        // column 3 give 13.
        out.gridIndex[at] = kept * out.columns + column;
        ++at;
        ++part.count;
      }
    }
  };
  VOQThreadPool pool(bands > 1 ? threads : 1);
  pool.For(bands, read);
  // Checked in band order, so when several bands fail the one nearest the top is reported,
  // whichever finished first.
  for (const Band& part : parts)
    if (!part.fault.empty()) Fail(path, part.fault);
  // The number of samples already in their final place. It never exceeds the next band's start, as
  // a band writes at most one sample per cell; data therefore only moves towards the front, which
  // a forward copy handles even when the ranges overlap. With 5 columns, a first band of 2 rows
  // that wrote 7 samples makes the second move from 10 to 7.
  std::size_t n = 0;
  for (const Band& part : parts) {
    const std::size_t from = part.first * out.columns;
    if (from != n)
      for (auto* v : {&out.x, &out.y, &out.z})
        std::copy_n(v->begin() + static_cast<std::ptrdiff_t>(from), part.count, v->begin() + static_cast<std::ptrdiff_t>(n));
    if (from != n)
      std::copy_n(out.gridIndex.begin() + static_cast<std::ptrdiff_t>(from), part.count,
                  out.gridIndex.begin() + static_cast<std::ptrdiff_t>(n));
    // A band without samples still has its inverted box, which must not enter the merge.
    if (part.count > 0) {
      // No samples so far means this is the first band that has any, so its box is taken over
      // whole.
      if (n == 0) {
        out.xMin = part.box[0], out.xMax = part.box[1], out.yMin = part.box[2], out.yMax = part.box[3];
        out.zMin = part.box[4], out.zMax = part.box[5];
      } else {
        out.xMin = std::min(out.xMin, part.box[0]), out.xMax = std::max(out.xMax, part.box[1]);
        out.yMin = std::min(out.yMin, part.box[2]), out.yMax = std::max(out.yMax, part.box[3]);
        out.zMin = std::min(out.zMin, part.box[4]), out.zMax = std::max(out.zMax, part.box[5]);
      }
    }
    n += part.count;
  }
  // Cuts off the tail left by skipped cells, so all four arrays end with the same length.
  for (auto* v : {&out.x, &out.y, &out.z}) v->resize(n);
  out.gridIndex.resize(n);
  // Kept with the samples so that a grid index, split into row and column, can be turned back into
  // a position.
  std::copy(g, g + 6, out.geo);
  out.step = step;
  return out;
}
