/*
 * Places one raster in a box given by two corners and copies it into a larger target dataset.
 * InitFromListCorners must succeed first, because both copies derive their offsets from the
 * corners and sizes it records. CopyInto moves one band and leaves the resampling to GDAL through
 * RasterCopy. CopyIntoTP moves colour and alpha together, pixel by pixel, along index vectors in
 * which -1 marks an inserted pixel coloured from its neighbours, and leaves the target alone where
 * the source is transparent. Both report the outcome through `info`.
 */
#include "VOQTrnGdalFileInfo.h"

#include <gdal_priv.h>
#include <gdal_vrt.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

#include "VOQAssert.h"
#include "VOQMsgCatalog.h"

namespace {

// The source named by this file's assertion reports.
constexpr const char* kSource = "VOQTrnImageServices.m/src/VOQTrnGdalFileInfo";

// Well-known text that names no real datum, spheroid or projection: the record is placed by its
// corners, not by a reference system.
constexpr const char* kProjectionOfCorners =
    "PROJCS[\"unknown\", GEOGCS[\"unknown\", DATUM[\"unknown\", SPHEROID[\"unknown\", 0.0, 0.0, "
    "AUTHORITY[\"EPSG\", \"0\"]], AUTHORITY[\"EPSG\", \"0\"]], PRIMEM[\"unknown\", 0], UNIT[\"unknown\", 0.0], "
    "AUTHORITY[\"EPSG\", \"0\"]], PROJECTION[\"unknown\"], PARAMETER[\"latitude_of_origin\", 0], "
    "PARAMETER[\"central_meridian\", 0], PARAMETER[\"scale_factor\", 0.0], PARAMETER[\"false_easting\", 0], "
    "PARAMETER[\"false_northing\", 0], UNIT[\"unknown\", 1, AUTHORITY[\"EPSG\", \"0\"]], AUTHORITY[\"EPSG\", \"0\"]]";

// Text of key "Merge.Mapping" of the image-mapping feature's catalog.
VOQUnicodeString MergeText() { return VOQMsgCatalog::BuildMessage("VOQTrnImageMappingFtr", "Merge.Mapping"); }

// Deleter for the VRT handle in RasterCopy, which has many early returns; each of them closes the
// dataset through it.
struct VrtCloser {
  void operator()(VRTDatasetH d) const { GDALClose(d); }
};

// Reads (or writes) one byte pixel at (column, row) of `band`.
bool ReadByte(GDALRasterBand* band, int column, int row, unsigned char& value) {
  // One pixel goes into a buffer of one pixel, so nothing is resampled. CopyIntoTP admits byte
  // bands only, so nothing is converted either.
  return band->RasterIO(GF_Read, column, row, 1, 1, &value, 1, 1, GDT_Byte, 0, 0, nullptr) == CE_None;
}
bool WriteByte(GDALRasterBand* band, int column, int row, unsigned char value) {
  return band->RasterIO(GF_Write, column, row, 1, 1, &value, 1, 1, GDT_Byte, 0, 0, nullptr) == CE_None;
}

// The real entry nearest before position `at` of an index vector, or -1 when there is none.
int AnchorBefore(const std::vector<int>& index, int at) {
  // With the index {0, 1, -1, 2}, position 2 gives 1. Entries of -1 are stepped over, and position
  // 0 has nothing before it.
  for (int i = at - 1; i >= 0; --i)
    if (index[i] >= 0) return index[i];
  return -1;
}

// The source pixels (column, row) whose colours fill an inserted pixel anchored at (c, r) of
// a W x H source: its neighbours along the edges it lies on, or, inside, its left, upper
// right, right and upper neighbours. Neighbours that fall outside a source of one column or
// one row are left out. Empty for an anchor outside the source.
std::vector<std::pair<int, int>> Neighbours(int c, int r, int W, int H) {
  std::vector<std::pair<int, int>> n;
  if (c < 0 || r < 0 || c > W - 1 || r > H - 1) return n;
  // In a source of one column `left` and `right` are both true; the branches test `left` first, so
  // such an anchor is treated as lying on the left edge.
  const bool left = c == 0, right = c == W - 1, top = r == 0, bottom = r == H - 1;
  if (top) {
    if (left) n = {{1, 0}, {0, 1}};
    else if (!right) n = {{c - 1, 0}, {c + 1, 0}};
    else n = {{W - 2, 0}, {W - 1, 1}};
  } else if (!bottom) {
    // For the anchor (2, 3) of a 5 x 5 source the inside case gives (1, 3), (3, 2), (3, 3) and (2,
    // 2).
    if (left) n = {{0, r - 1}, {1, r}, {0, r + 1}};
    else if (!right) n = {{c - 1, r}, {c + 1, r - 1}, {c + 1, r}, {c, r - 1}};
    else n = {{W - 1, r - 1}, {W - 2, r}, {W - 1, r + 1}};
  } else {
    if (left) n = {{0, H - 2}, {1, H - 1}};
    else if (!right) n = {{c - 1, H - 1}, {c + 1, H - 1}};
    else n = {{W - 1, H - 2}, {W - 2, H - 1}};
  }
  // Needed for thin sources: with W = 1, H = 3 and the anchor (0, 0), the corner case lists (1, 0)
  // and (0, 1), and only (0, 1) survives. A source of a single pixel ends with an empty list.
  std::erase_if(n, [&](const std::pair<int, int>& p) {
    return p.first < 0 || p.second < 0 || p.first >= W || p.second >= H;
  });
  return n;
}

}  // namespace

// Only drops the pointer. The record does not close the dataset, which must stay open for as long
// as the record copies from it.
VOQTrnGdalFileInfo::~VOQTrnGdalFileInfo() { _dataset = nullptr; }

const char* VOQTrnGdalFileInfo::ProjectionOfCorners() { return kProjectionOfCorners; }

bool VOQTrnGdalFileInfo::InitFromListCorners(GDALDataset*& dataset, double x0, double y0, double x1, double y1) {
  // A null dataset leaves the record as it was.
  if (!dataset) return false;
  _dataset = dataset;
  _bandCount = dataset->GetRasterCount();
  _xSize = dataset->GetRasterXSize();
  _ySize = dataset->GetRasterYSize();
  // GDAL numbers bands from 1. The type of the first band stands for the record, and a dataset
  // without bands has none.
  _dataType = _bandCount > 0 ? dataset->GetRasterBand(1)->GetRasterDataType() : GDT_Unknown;
  _projection = VOQUnicodeString(kProjectionOfCorners);
  _x0 = x0;
  _y0 = y0;
  _x1 = x1;
  _y1 = y1;
  // The transform is the record's own; the dataset's is neither read nor changed. Pixel sizes keep
  // their sign: 100 columns from x0 = 500 to x1 = 700 give 2, and 50 rows from y0 = 300 to y1 =
  // 200 give -2. An empty raster gets 0 instead of a division by zero, and BuildVectorSampledIndex
  // refuses it later.
  _geoTransform[0] = x0;
  _geoTransform[1] = _xSize > 0 ? (x1 - x0) / _xSize : 0.0;
  _geoTransform[2] = 0.0;
  _geoTransform[3] = y0;
  _geoTransform[4] = 0.0;
  _geoTransform[5] = _ySize > 0 ? (y1 - y0) / _ySize : 0.0;
  return true;
}

void VOQTrnGdalFileInfo::CopyInto(GDALDataset* target, int sourceBand, int targetBand, eTrnImageMappingInfo& info) {
  // Without a target `info` keeps the caller's value.
  if (!target) return;
  double g[6];
  target->GetGeoTransform(g);
  const double targetRight = g[0] + target->GetRasterXSize() * g[1];
  const double targetBottom = g[3] + target->GetRasterYSize() * g[5];
  const double left = std::max(_x0, g[0]), right = std::min(_x1, targetRight);
  bool overlaps;
  // The sign of the target's row size tells which way y runs. When it is negative, y falls from
  // the first row down, so the upper limit is the smaller of the two tops: a record from 300 to
  // 200 over a target from 250 to 0 overlaps between 250 and 200.
  if (g[5] < 0) {
    const double top = std::min(_y0, g[3]), bottom = std::max(_y1, targetBottom);
    overlaps = left < right && bottom < top;
  } else {
    const double top = std::max(_y0, g[3]), bottom = std::min(_y1, targetBottom);
    overlaps = left < right && top < bottom;
  }
  // The comparisons are strict, so a record that merely touches the target's edge counts as
  // outside it, and is reported as a failed merge with nothing written.
  if (!overlaps) {
    info = TrnIMInfo_MergeFailed;
    return;
  }
  // The window starts at the record's own corner, so that a record that begins before the
  // target's edge keeps its place; RasterCopy clips what lies outside. Inside the target the
  // offsets are the Part's own: trunc((corner - origin) / pixel + 0.1).
  const int x = static_cast<int>(std::floor((_x0 - g[0]) / g[1] + 0.1));
  // The 0.1 absorbs rounding noise: a quotient of 49.9999 gives row 50, not 49. Flooring, unlike
  // truncation, also rounds down for a record that begins before the target: -2.5 becomes -3.
  // Numerator and row size are both negative when y runs downwards, which makes the offset
  // positive.
  const int y = static_cast<int>(std::floor((_y0 - g[3]) / g[5] + 0.1));
  // Rounded to the nearest pixel count, and at least 1 so that a record smaller than a target
  // pixel still shows: a width of 1 over pixels of 4 gives 0.75, truncated to 0, then raised to 1.
  const int width = std::max(1, static_cast<int>((_x1 - _x0) / g[1] + 0.5));
  const int height = std::max(1, static_cast<int>((_y1 - _y0) / g[5] + 0.5));
  // A failure overwrites any earlier value, while a success leaves TrnIMInfo_Coarser standing so
  // that the warning is not lost from one band to the next.
  if (FAILED(RasterCopy(_dataset, _xSize, _ySize, sourceBand, target, x, y, width, height, targetBand)))
    info = TrnIMInfo_MergeFailed;
  else if (info != TrnIMInfo_Coarser)
    info = TrnIMInfo_Done;
}

// Describes the scaled source as a virtual dataset of the window's size, then reads it strip by
// strip and writes the part that falls inside the target.
HRESULT VOQTrnGdalFileInfo::RasterCopy(GDALDataset* source, int sourceXSize, int sourceYSize, int sourceBand,
                                       GDALDataset* target, int targetX, int targetY, int targetWidth,
                                       int targetHeight, int targetBand) {
  if (!source || !target) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Band numbers start at 1; one out of range becomes null here and is refused below with the
  // empty sizes.
  GDALRasterBand* to = targetBand >= 1 && targetBand <= target->GetRasterCount() ? target->GetRasterBand(targetBand)
                                                                                  : nullptr;
  GDALRasterBand* from =
      sourceBand >= 1 && sourceBand <= source->GetRasterCount() ? source->GetRasterBand(sourceBand) : nullptr;
  if (!to || !from || targetWidth < 1 || targetHeight < 1 || sourceXSize < 1 || sourceYSize < 1) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  const GDALDataType type = from->GetRasterDataType();
  // The virtual dataset holds a description, not pixels: the scaling happens when the strips are
  // read. "near" repeats or drops source pixels and never mixes them, so no new values appear.
  std::unique_ptr<void, VrtCloser> vrt(VRTCreate(targetWidth, targetHeight));
  if (!vrt || GDALAddBand(vrt.get(), type, nullptr) != CE_None) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  VRTSourcedRasterBandH resampled = static_cast<VRTSourcedRasterBandH>(GDALGetRasterBand(vrt.get(), 1));
  if (!resampled || VRTAddSimpleSource(resampled, GDALRasterBand::ToHandle(from), 0, 0, sourceXSize, sourceYSize, 0,
                                       0, targetWidth, targetHeight, "near", VRT_NODATA_UNSET) != CE_None) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  GDALRasterBand* band = GDALRasterBand::FromHandle(GDALGetRasterBand(vrt.get(), 1));

  // The part of the window inside the target, in window coordinates.
  const int c0 = std::max(0, -targetX), c1 = std::min(targetWidth, target->GetRasterXSize() - targetX);
  // With targetY = -10, a window of 50 rows and a target of 30, r0 is 10 and r1 is 40: window rows
  // 10 to 39 land on target rows 0 to 29.
  const int r0 = std::max(0, -targetY), r1 = std::min(targetHeight, target->GetRasterYSize() - targetY);
  // A window wholly outside the target is a success with nothing to write.
  if (c0 >= c1 || r0 >= r1) return S_OK;
  const int columns = c1 - c0;
  int blockX = 0, blockY = 0;
  to->GetBlockSize(&blockX, &blockY);
  // A strip is as high as a block of the target, which limits the memory to one strip however tall
  // the window is.
  const int strip = std::max(1, blockY);
  // Only 16-bit unsigned samples are scaled to bytes here; other types are handed over in their
  // own type, and GDAL converts them if the target band differs.
  const bool wide = type == GDT_UInt16;
  const int sampleBytes = GDALGetDataTypeSizeBytes(type);
  std::vector<std::uint8_t> buffer;
  std::vector<std::uint8_t> bytes;
  try {
    // Sized for the tallest strip and reused for the others. The byte buffer needs half as much,
    // one byte for each two-byte sample.
    buffer.resize(static_cast<std::size_t>(columns) * std::min(strip, r1 - r0) * sampleBytes);
    if (wide) bytes.resize(buffer.size() / 2);
  } catch (const std::bad_alloc&) {
    return E_FAIL;
  }
  for (int row = r0; row < r1; row += strip) {
    // The last strip may be shorter: 40 rows in strips of 16 go as 16, 16 and 8.
    const int rows = std::min(strip, r1 - row);
    if (band->RasterIO(GF_Read, c0, row, columns, rows, buffer.data(), columns, rows, type, 0, 0, nullptr) !=
        CE_None)
      return E_FAIL;
    CPLErr written;
    if (wide) {
      const auto* v = reinterpret_cast<const std::uint16_t*>(buffer.data());
      const std::size_t count = static_cast<std::size_t>(columns) * rows;
      // A sample of 1000 in a strip whose maximum is 4000 becomes 63 (63.75 truncated). A maximum
      // of 0 means an all-zero strip, written as zeros without dividing.
      const std::uint16_t m = count ? *std::max_element(v, v + count) : 0;
      // Each strip is scaled by its own maximum, in single precision.
      for (std::size_t i = 0; i < count; ++i)
        bytes[i] = m ? static_cast<std::uint8_t>(static_cast<float>(v[i]) * 255.0f / static_cast<float>(m)) : 0;
      written = to->RasterIO(GF_Write, targetX + c0, targetY + row, columns, rows, bytes.data(), columns, rows,
                             GDT_Byte, 0, 0, nullptr);
    } else {
      written = to->RasterIO(GF_Write, targetX + c0, targetY + row, columns, rows, buffer.data(), columns, rows, type,
                             0, 0, nullptr);
    }
    // The strips written before a failure stay in the target.
    if (written != CE_None) return E_FAIL;
  }
  return S_OK;
}

// Keeps about `percent` of the indexes 0 to n - 1, evenly spread, by stepping 100 / percent and
// rounding. For 40 percent of 10 the step is 2.5, giving 0, 3, 5 and 8; the next, 10, is out of
// range and ends the loop.
HRESULT VOQTrnGdalFileInfo::IndexSampling(int percent, int n, std::vector<int>& out) {
  if (percent < 1 || n < 1) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  out.clear();
  if (percent == 100) {
    for (int i = 0; i < n; ++i) out.push_back(i);
    return S_OK;
  }
  const double s = 100.0 / percent;
  for (int i = 0; i < n; ++i) {
    const int k = static_cast<int>(std::floor(i * s + 0.5));
    if (k >= n) break;
    out.push_back(k);
  }
  return S_OK;
}

// Builds the list of source indexes to write, one entry per target pixel. For n = 10 and source
// pixels of 3 over target pixels of 2, the source covers 15 target pixels, so d is 5 and a -1
// follows each of 0, 2, 4, 6 and 8: 15 entries. With source 1 and target 2, d is -5 and the
// indexes 0, 2, 4, 6 and 8 remain.
HRESULT VOQTrnGdalFileInfo::BuildVectorSampledIndex(int n, double targetPixelSize, double sourcePixelSize,
                                                    std::vector<int>& out) {
  out.clear();
  if (n < 1 || !(targetPixelSize > 0.0) || !(sourcePixelSize > 0.0)) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Target pixels that the source covers, minus source pixels.
  const long long d = static_cast<long long>(std::floor(n * sourcePixelSize / targetPixelSize)) - n;
  // Within five percent the pixels go one for one: with n = 100 and d = 5 the list keeps 100
  // entries. Below 20 pixels the tolerance is 0.
  const long long tolerance = static_cast<long long>(std::floor(n * 0.05));
  if (std::llabs(d) <= tolerance) {
    for (int i = 0; i < n; ++i) out.push_back(i);
    return S_OK;
  }
  // The product is formed in 64 bits and the result capped, so that a very fine target cannot
  // overflow the int.
  const int p = static_cast<int>(std::min<long long>(std::llabs(d) * 100 / n, 1 << 30));
  if (d > 0) {
    // A finer target: at most one inserted pixel after each source pixel.
    std::vector<int> sampled;
    if (FAILED(IndexSampling(p, n, sampled)) || sampled.empty()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return E_UNEXPECTED;
    }
    // Above 100 percent the sampling can repeat an index; the set keeps it once.
    const std::set<int> inserted(sampled.begin(), sampled.end());
    for (int i = 0; i < n; ++i) {
      out.push_back(i);
      if (inserted.count(i)) out.push_back(-1);
    }
    return S_OK;
  }
  // When the whole source is narrower than one target pixel, p is 100 and the remaining 0 percent
  // is refused by IndexSampling.
  return IndexSampling(100 - p, n, out);
}

HRESULT VOQTrnGdalFileInfo::ColorInterpolation(GDALRasterBand* red, GDALRasterBand* green, GDALRasterBand* blue,
                                               GDALRasterBand* alpha, GDALDataType type,
                                               const std::vector<std::pair<int, int>>& neighbours, unsigned char& r,
                                               unsigned char& g, unsigned char& b, unsigned char& a) {
  // Cleared first, so each early return leaves a fully transparent pixel, which CopyIntoTP does
  // not write.
  r = g = b = a = 0;
  if (neighbours.empty() || !red || !green || !blue) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // One sample of a band in the given type, as an unsigned value; 0 when the read fails.
  auto read = [type](GDALRasterBand* band, int column, int row) -> unsigned {
    // 16 bytes hold GDAL's double complex sample, and the zeros keep unused bytes defined.
    alignas(8) unsigned char sample[16] = {};
    if (band->RasterIO(GF_Read, column, row, 1, 1, sample, 1, 1, type, 0, 0, nullptr) != CE_None) return 0;
    unsigned value = 0;
    GDALCopyWords64(sample, type, 0, &value, GDT_UInt32, 0, 1);
    return value;
  };
  // Without an alpha band every neighbour counts as opaque.
  std::vector<bool> opaque(neighbours.size(), true);
  unsigned long alphaSum = 0;
  if (alpha) {
    for (std::size_t i = 0; i < neighbours.size(); ++i) {
      const unsigned value = read(alpha, neighbours[i].first, neighbours[i].second);
      opaque[i] = value != 0;
      alphaSum += value;
    }
    // All neighbours are transparent: a valid result, not an error.
    if (alphaSum == 0) return S_OK;
  }
  unsigned long sums[3] = {0, 0, 0};
  unsigned long count = 0;
  for (std::size_t i = 0; i < neighbours.size(); ++i) {
    // The hidden colour of a transparent neighbour must not tint the mean. With reds 100, 0 and
    // 201 and alphas 255, 0 and 255, two neighbours count: red is 301 / 2 = 150 and alpha 510 / 2
    // = 255.
    if (!opaque[i]) continue;
    sums[0] += read(red, neighbours[i].first, neighbours[i].second);
    sums[1] += read(green, neighbours[i].first, neighbours[i].second);
    sums[2] += read(blue, neighbours[i].first, neighbours[i].second);
    ++count;
  }
  if (count > 0) {
    r = static_cast<unsigned char>(sums[0] / count);
    g = static_cast<unsigned char>(sums[1] / count);
    b = static_cast<unsigned char>(sums[2] / count);
    a = alpha ? static_cast<unsigned char>(alphaSum / count) : 255;
  }
  return S_OK;
}

HRESULT VOQTrnGdalFileInfo::CopyIntoTP(GDALDataset* target, eTrnImageMappingInfo& info,
                                       VOQITrnImageMappingObservable_var& observable, int stepsPerFile,
                                       int fileCount, const VOQUnicodeString& prefix,
                                       const VOQUnicodeString& fileName, VOQITrnImageMapping_var& imageMapping,
                                       int& progress) {
  // `info` is set to failed at once so that every early return reports it; the entry value is kept
  // because a coarser merge must still be known after a success.
  const eTrnImageMappingInfo onEntry = info;
  info = TrnIMInfo_MergeFailed;
  if (!target || !_dataset) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // Without both the observable and the mapping there is neither progress nor any check for an
  // interrupt.
  const bool reporting = !!observable && !!imageMapping;
  int step = 5;
  VOQUnicodeString message;
  if (reporting) {
    message = prefix + VOQUnicodeString(" ") + MergeText() + fileName;
    observable->NotifyProgress(progress, message);
    const int parts = stepsPerFile * fileCount;
    // The files share 90 points of progress: 10 steps for each of 3 files make 90 / 30 = 3 points
    // a step. The integer division gives 0 beyond 90 steps.
    step = parts > 0 ? 90 / parts : 0;
  }
  double g[6];
  target->GetGeoTransform(g);
  const int sourceBands = _dataset->GetRasterCount();
  // The target must have red, green, blue and alpha as bands 1 to 4; the source may do without
  // alpha.
  if (target->GetRasterCount() < 4 || sourceBands < 3) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // As in the band copy, the offsets start at the record's own corner; pixels that fall
  // outside the target are not written.
  const int xoff = static_cast<int>(std::floor((_x0 - g[0]) / g[1] + 0.1));
  const int yoff = static_cast<int>(std::floor((_y0 - g[3]) / g[5] + 0.1));

  std::vector<int> columns, rows;
  HRESULT hr = BuildVectorSampledIndex(_xSize, g[1], _geoTransform[1], columns);
  // Row sizes are negative when y runs downwards, and the index builder accepts positive sizes
  // only.
  if (SUCCEEDED(hr)) hr = BuildVectorSampledIndex(_ySize, std::fabs(g[5]), std::fabs(_geoTransform[5]), rows);
  if (FAILED(hr) || columns.empty() || rows.empty()) {
    __OmyAssertionFailed(kSource, __LINE__);
    return FAILED(hr) ? hr : E_UNEXPECTED;
  }

  // from[3] stays null for a source of three bands, which the loop below reads as opaque
  // everywhere.
  GDALRasterBand* from[4] = {nullptr, nullptr, nullptr, nullptr};
  GDALRasterBand* to[4] = {nullptr, nullptr, nullptr, nullptr};
  const int fromCount = sourceBands >= 4 ? 4 : 3;
  bool bytes = true;
  for (int k = 0; k < 4; ++k) {
    if (k < fromCount) {
      from[k] = _dataset->GetRasterBand(k + 1);
      bytes = bytes && from[k] && from[k]->GetRasterDataType() == GDT_Byte;
    }
    to[k] = target->GetRasterBand(k + 1);
    bytes = bytes && to[k] && to[k]->GetRasterDataType() == GDT_Byte;
  }
  // Checked before the first write, because the pixels travel as single bytes.
  if (!bytes) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }

  const int C = static_cast<int>(columns.size()), R = static_cast<int>(rows.size());
  const long long period =
      std::max(1LL, static_cast<long long>(std::floor(static_cast<double>(C) * R / std::max(1, stepsPerFile) + 0.5)));
  // Set before the loop: an interrupt ends the copy early but leaves this value and S_OK, with the
  // pixels written so far kept in the target.
  info = onEntry == TrnIMInfo_Coarser ? TrnIMInfo_Coarser : TrnIMInfo_Done;

  long long polls = 0;
  // One poll of the interrupt request, with the progress it is due; true once it is set.
  auto poll = [&]() {
    if (!reporting) return false;
    bool interrupted = false;
    imageMapping->GetInterruptRequest(interrupted);
    if (interrupted) return true;
    // A period of 2000 (200 x 100 pixels in 10 steps) notifies at every 2000th poll. Polls are
    // made for each column and each pixel, skipped ones included.
    if (++polls % period == 0) {
      progress += step;
      observable->NotifyProgress(progress, message);
    }
    return false;
  };

  for (int ci = 0; ci < C; ++ci) {
    if (poll()) break;
    bool stop = false;
    for (int rj = 0; rj < R; ++rj) {
      if (poll()) {
        stop = true;
        break;
      }
      const int c = columns[ci], r = rows[rj];
      unsigned char rgba[4] = {0, 0, 0, 255};
      if (c >= 0 && r >= 0) {
        // A transparent pixel, or one whose alpha cannot be read, is skipped so that what the
        // target already holds there stays visible.
        if (from[3] && (!ReadByte(from[3], c, r, rgba[3]) || rgba[3] == 0)) continue;
        for (int k = 0; k < 3; ++k) ReadByte(from[k], c, r, rgba[k]);
      } else {
        if (rj == 0) continue;
        // An inserted pixel borrows the nearest real index before it: with columns {0, -1, 1}, ci
        // = 1 and r = 4, the anchor is (0, 4). Both vectors begin with index 0, so one is always
        // found.
        const int anchorColumn = c >= 0 ? c : AnchorBefore(columns, ci);
        const int anchorRow = r >= 0 ? r : AnchorBefore(rows, rj);
        const std::vector<std::pair<int, int>> near = Neighbours(anchorColumn, anchorRow, _xSize, _ySize);
        // Happens when the source is a single pixel, which has no neighbour to take a colour from.
        if (near.empty()) continue;
        ColorInterpolation(from[0], from[1], from[2], from[3], GDT_Byte, near, rgba[0], rgba[1], rgba[2], rgba[3]);
      }
      const int x = xoff + ci, y = yoff + rj;
      // The offsets may be negative and the record may run past the far edges, so each position is
      // checked. The four values replace the target's; nothing is blended.
      if (rgba[3] > 0 && x >= 0 && y >= 0 && x < target->GetRasterXSize() && y < target->GetRasterYSize())
        for (int k = 0; k < 4; ++k) WriteByte(to[k], x, y, rgba[k]);
    }
    if (stop) break;
  }
  return S_OK;
}
