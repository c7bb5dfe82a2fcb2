/*
 * Opens raster files through GDAL, reports on them, turns them into 8-bit pixel images and merges
 * several of them into one output raster. GdalMerge is the longest path: it turns the datasets
 * into records, derives a common extent, band count and pixel size from them, has CreateDataset
 * make the output, lets each record copy itself in, and may finish with a conversion to the
 * requested format. GDAL's drivers must be registered before a dataset is opened or created; the
 * size, colour range and image loading methods do this themselves, the others rely on their
 * caller. Failures come back as a null pointer, false or an HRESULT, often with an assertion
 * report.
 */
#include "VOQTrnGdalPrivateServices.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

#include "VOQAssert.h"
#include "VOQMsgCatalog.h"
#include "VOQPixelImage.h"
#include "VOQSysFile.h"
#include "VOQSysFileAccess.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTrnImageFormats.h"

namespace {

// The source named by this file's assertion reports.
constexpr const char* kSource = "VOQTrnImageServices.m/src/VOQTrnGdalPrivateServices";

// The driver table, tried in this order: extension (without its dot) and driver name.
struct DriverRow {
  // Both fields hold addresses rather than copies, which lets the table below be constexpr
  // although the strings are class objects defined elsewhere.
  const VOQUnicodeString* extension;
  const VOQUnicodeString* driver;
};
// A file matches a row when its extension begins with the row's, so an extension that begins with
// another row's must stand above that row.
constexpr DriverRow kDriverTable[] = {
    {&VOQTrnImageFormats::GTiffExtension, &VOQTrnImageFormats::GTiffDriver},
    {&VOQTrnImageFormats::JPEGExtension, &VOQTrnImageFormats::JPEGDriver},
    {&VOQTrnImageFormats::PNGExtension, &VOQTrnImageFormats::PNGDriver},
    {&VOQTrnImageFormats::BMPExtension, &VOQTrnImageFormats::BMPDriver},
};

// The merged pixel size is never below this share of the merged extent.
constexpr double kMinPixelShare = 8.5e-5;

// Lets a unique_ptr close its dataset on each early return. The pointer never calls this for null.
struct DatasetCloser {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

// True when VOQFOpen (path, "r") opens the file (closed again at once).
bool CanOpen(const VOQUnicodeString& path) {
  unsigned int file = 0;
  if (FAILED(VOQFOpen(path, "r", &file))) return false;
  VOQFClose(file);
  return true;
}

// The result is also null when the manager has no driver of that name registered, so callers must
// test it.
GDALDriver* GTiff() {
  GDALDriverManager* manager = GetGDALDriverManager();
  if (!manager) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  return manager->GetDriverByName(VOQTrnImageFormats::GTiffDriver.ConvertToChar());
}

// `path` with the extension of its file name (from its last ".") replaced by ".tif"; the
// whole path followed by ".tif" when its name has no ".".
VOQUnicodeString GeoTiffTwin(const VOQUnicodeString& path) {
  const std::string& p = path.str();
  const std::size_t slash = p.rfind('/');
  const std::size_t dot = p.rfind('.');
  // The position of the last slash decides whether the dot belongs to the file name:
  // "/out/map.jpg" gives "/out/map.tif", while in "/a.b/map" the dot comes before the slash and
  // the whole path is kept, giving "/a.b/map.tif".
  const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? p : p.substr(0, dot);
  return VOQUnicodeString(stem + "." + VOQTrnImageFormats::GTiffExtension.str());
}

// The 8-bit value of a sample v for the curve of maximum m (see LoadImageUsingGDAL).
std::uint8_t ToByte(std::uint16_t v, double m) {
  // Up to 255 the sample is already a byte value. The clamp matters because m can be an estimate,
  // so a sample may lie above it.
  if (m <= 255.0) return static_cast<std::uint8_t>(std::min<unsigned>(v, 255u));
  // Twelve-bit range: the cube root of v squared maps 4095 to 255.96, cut to 255, and 2000 to 158.
  // It brightens the middle less than the square root used for the wider range.
  if (m <= 4095.0) return static_cast<std::uint8_t>(std::min(255.0, std::trunc(std::cbrt(double(v) * v))));
  // Sixteen-bit range: 65535 gives 255.998, cut to 255, and 10000 gives 100.
  if (m <= 65535.0) return static_cast<std::uint8_t>(std::min(255.0, std::trunc(std::sqrt(double(v)))));
  return 0;
}

}  // namespace

// Repeated calls do no harm, as GDAL keeps the drivers it has already registered. That is why
// several methods here call it without checking.
void VOQTrnGdalPrivateServices::InitRegisters() { GDALAllRegister(); }

// Mode 1 opens read-only and every other value opens for update. Testing the file first means that
// GDALOpen, which also accepts names that are not files, is reached only with a path that opens as
// a file. The caller owns the result and must close it.
GDALDataset* VOQTrnGdalPrivateServices::GetDataset(const VOQUnicodeString& path, int mode) {
  if (!CanOpen(path)) return nullptr;
  return GDALDataset::FromHandle(GDALOpen(path.ConvertToChar(), mode == 1 ? GA_ReadOnly : GA_Update));
}

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
// GdalMerge relies on this when it passes an output or a copy that was never made.
void VOQTrnGdalPrivateServices::CloseDataset(GDALDataset*& dataset) {
  if (!dataset) return;
  GDALClose(GDALDataset::ToHandle(dataset));
  dataset = nullptr;
}

// The entries become null but the vector keeps its length, so its size afterwards still tells how
// many datasets there were.
void VOQTrnGdalPrivateServices::FreeDatasets(std::vector<GDALDataset*>& datasets) {
  for (GDALDataset*& d : datasets) CloseDataset(d);
}

// Uses the GeoTIFF driver whatever the extension of the path, and returns false when that driver
// is not registered.
bool VOQTrnGdalPrivateServices::DeleteDataset(const VOQUnicodeString& path) {
  GDALDriver* driver = GTiff();
  if (!driver) return false;
  return driver->Delete(path.ConvertToChar()) == CE_None;
}

HRESULT VOQTrnGdalPrivateServices::GetImageSize(const VOQUnicodeString& path, std::array<int, 2>& size) {
  InitRegisters();
  GDALDataset* dataset = GetDataset(path, 1);
  if (!dataset) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  size = {dataset->GetRasterXSize(), dataset->GetRasterYSize()};
  CloseDataset(dataset);
  return S_OK;
}

// Both outputs are cleared first. On success the extension carries its leading dot, such as
// ".tif". When no row matches, the driver stays null, which is what signals the failure; the
// extension then holds the last row tried and must not be used.
HRESULT VOQTrnGdalPrivateServices::GetExtensionDriverFromPath(const VOQUnicodeString& path,
                                                              VOQUnicodeString& extension,
                                                              VOQUnicodeString& driver) {
  extension = VOQUnicodeString();
  driver = VOQUnicodeString();
  if (path.IsNull()) return E_FAIL;
  // The extension of the file name only: a "." in a folder name selects nothing.
  std::string name = path.str();
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  std::string ending = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  // Lower-casing makes "MAP.TIF" match. The unsigned char parameter is needed because tolower is
  // undefined for negative values.
  std::transform(ending.begin(), ending.end(), ending.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const DriverRow& row : kDriverTable) {
    // The test comes before the extension is overwritten, so the extension of the matching row
    // survives.
    if (!driver.IsNull()) break;
    extension = VOQUnicodeString(".") + *row.extension;
    // Only the beginning is compared, so "tiff" matches the row for "tif". A name without a dot
    // matches nothing.
    if (dot != std::string::npos && ending.compare(0, row.extension->str().size(), row.extension->str()) == 0)
      driver = *row.driver;
  }
  if (!extension.IsNull() && !driver.IsNull()) return S_OK;
  __OmyAssertionFailed(kSource, __LINE__);
  return E_UNEXPECTED;
}

// Sets fullRange to false when the samples of band 1 fill only a small low part of their range.
// Only that band is looked at. The flag is already true before anything can fail, and byte data
// keeps it true without reading any samples.
HRESULT VOQTrnGdalPrivateServices::CheckColorRange(const VOQUnicodeString& path, bool& fullRange) {
  fullRange = true;
  InitRegisters();
  DatasetPtr dataset(GetDataset(path, 1));
  if (!dataset || dataset->GetRasterCount() < 1) return E_FAIL;
  GDALRasterBand* band = dataset->GetRasterBand(1);
  if (!band) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  if (band->GetRasterDataType() == GDT_Byte) return S_OK;
  const double nominal = band->GetMaximum();
  double minMax[2] = {0.0, 0.0};
  // TRUE allows GDAL to estimate from a subset of the samples, which is quicker on large rasters
  // but can miss the real extremes. With a nominal maximum of 65535 the limit below is 4096: a
  // sample maximum of 4095 gives false, 5000 gives true.
  GDALComputeRasterMinMax(GDALRasterBand::ToHandle(band), TRUE, minMax);
  // Samples that use more than a sixteenth of the type's range are read as they are.
  fullRange = minMax[1] > (nominal + 1.0) * 0.0625;
  return S_OK;
}

// Reads each band as 16-bit samples, finds the largest maximum of all bands, and only then
// converts to bytes, since ToByte needs that maximum to choose its curve. The image is null on
// every failure; on success it passes to the caller.
HRESULT VOQTrnGdalPrivateServices::LoadImageUsingGDAL(const VOQUnicodeString& path, VOQPixelImage*& image) {
  image = nullptr;
  InitRegisters();
  GDALDataset* opened = GetDataset(path, 1);
  if (!opened) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  DatasetPtr dataset(opened);
  const int n = dataset->GetRasterCount();
  if (n < 1 || n > 4) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_FAIL;
  }
  const int w = dataset->GetRasterXSize(), h = dataset->GetRasterYSize();
  // Widened before multiplying: 50000 by 50000 pixels would overflow an int.
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  std::vector<std::vector<std::uint16_t>> samples(n);
  double largest = 0.0;
  try {
    for (int b = 1; b <= n; ++b) {
      GDALRasterBand* band = dataset->GetRasterBand(b);
      if (!band) {
        __OmyAssertionFailed(kSource, __LINE__);
        return E_UNEXPECTED;
      }
      int hasMin = 0, hasMax = 0;
      band->GetMinimum(&hasMin);
      double maximum = band->GetMaximum(&hasMax);
      // Some formats and files carry no stored minimum and maximum, so they are computed here,
      // approximately. The value chosen feeds the shared maximum.
      if (!hasMin || !hasMax) {
        double minMax[2] = {0.0, 0.0};
        GDALComputeRasterMinMax(GDALRasterBand::ToHandle(band), TRUE, minMax);
        maximum = minMax[1];
      }
      // One maximum for all bands puts every channel on the same curve. A separate curve for each
      // band would shift the colours.
      largest = std::max(largest, maximum);
      samples[b - 1].resize(pixels);
      if (band->RasterIO(GF_Read, 0, 0, w, h, samples[b - 1].data(), w, h, GDT_UInt16, 0, 0, nullptr) != CE_None) {
        __OmyAssertionFailed(kSource, __LINE__);
        return E_UNEXPECTED;
      }
    }
    // Grey is repeated into red, green and blue; alpha (band 2 of grey and alpha, band 4)
    // stays the last channel.
    const VOQPixelImage::Format format = n % 2 == 0 ? VOQPixelImage::Format::RGBA : VOQPixelImage::Format::RGB;
    // The enumerator's value serves as the number of bytes per pixel, so RGB must stay 3 and RGBA
    // 4.
    const int channels = static_cast<int>(format);
    // Row n - 1 lists the zero-based source band of each output channel. With two bands, {0, 0, 0,
    // 1} repeats grey three times and takes alpha from the second band. The -1 entries belong to
    // three-channel rows and are not read.
    static constexpr int kChannelBand[4][4] = {{0, 0, 0, -1}, {0, 0, 0, 1}, {0, 1, 2, -1}, {0, 1, 2, 3}};
    std::vector<std::uint8_t> bytes(pixels * channels);
    for (std::size_t i = 0; i < pixels; ++i)
      for (int k = 0; k < channels; ++k) bytes[i * channels + k] = ToByte(samples[kChannelBand[n - 1][k]][i], largest);
    // Releases the 16-bit samples before the image is made, which lowers the peak memory use.
    samples.clear();
    image = VOQPixelImage::Create(format, w, h, std::move(bytes));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!image) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  // The first row read (the file's top) becomes the image's last.
  image->InvertLineProgression();
  // The dataset must be closed before the file is deleted below, as an open file cannot be removed
  // on every platform.
  dataset.reset();
  // Only the copies made for the image mapping go; a file of the user's is never deleted.
  if (VOQSysTemporaryDirectory::IsMadeHere(path.str())) _VOQDeleteFile(path.ConvertToChar());
  return S_OK;
}

// Allocates info and hands it to the caller, who must free it. A null dataset returns before info
// is touched, so the caller's pointer then keeps its old value.
HRESULT VOQTrnGdalPrivateServices::CreateStructInfo(t_info*& info, GDALDataset* dataset) {
  if (!dataset) return E_FAIL;
  info = new (std::nothrow) t_info;
  if (!info) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  GDALDriver* driver = dataset->GetDriver();
  if (driver)
    info->driver = VOQUnicodeString(std::string(driver->GetDescription()) + "/" +
                                    (driver->GetMetadataItem(GDAL_DMD_LONGNAME) ? driver->GetMetadataItem(GDAL_DMD_LONGNAME) : ""));
  char** files = dataset->GetFileList();
  if (files && files[0]) info->file = VOQUnicodeString(files[0]);
  // GetFileList gives the caller ownership of the list, and the first name has been copied by now.
  // CSLDestroy accepts null.
  CSLDestroy(files);
  info->xSize = dataset->GetRasterXSize();
  info->ySize = dataset->GetRasterYSize();
  info->bandCount = dataset->GetRasterCount();

  OGRSpatialReference crs;
  crs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  const char* wkt = dataset->GetProjectionRef();
  bool geographic = false;
  if (wkt && *wkt && crs.importFromWkt(wkt) == OGRERR_NONE) {
    if (crs.IsProjected()) {
      if (const char* name = crs.GetAttrValue("PROJCS")) info->crsName = VOQUnicodeString(name);
    } else if (crs.IsGeographic()) {
      // Remembered for the corners below: a geographic system has longitude in x and latitude in
      // y, and its corners are stored with latitude first.
      geographic = true;
      if (const char* name = crs.GetAttrValue("GEOGCS")) info->crsName = VOQUnicodeString(name);
    }
    char* proj4 = nullptr;
    if (crs.exportToProj4(&proj4) == OGRERR_NONE && proj4) info->proj4 = VOQUnicodeString(proj4);
    // The text is allocated by GDAL, so it needs GDAL's own release call, which also accepts the
    // null left by a failed export.
    CPLFree(proj4);
  }

  double g[6] = {0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
  const bool georeferenced = dataset->GetGeoTransform(g) == CE_None;
  const double X = info->xSize, Y = info->ySize;
  // Applies the affine transform to pixel P and line L. For g = {2, 0.5, 0, 48, 0, -0.5} and a
  // raster of 4 by 2, the lower right corner is x = 4, y = 47, stored as {47, 4} when swapped.
  auto geo = [&](double P, double L, double* out, bool swap) {
    const double x = g[0] + P * g[1] + L * g[2], y = g[3] + P * g[4] + L * g[5];
    out[0] = swap ? y : x;
    out[1] = swap ? x : y;
  };
  if (georeferenced) {
    info->geoTransform.assign(g, g + 6);
    geo(0, 0, info->upperLeft, geographic);
    geo(X, 0, info->upperRight, geographic);
    geo(X, Y, info->lowerRight, geographic);
    geo(0, Y, info->lowerLeft, geographic);
  } else {
    // GDAL's default transform counts lines downwards: line 0 is the lower edge here.
    geo(0, 0, info->lowerLeft, false);
    geo(0, Y, info->upperLeft, false);
    geo(X, 0, info->lowerRight, false);
    geo(X, Y, info->upperRight, false);
  }
  return S_OK;
}

// Expects four corner values per dataset, so the third dataset reads corners[8] to corners[11]. A
// dataset whose record cannot be initialised is left out, which shifts the later ones; callers
// must compare the counts before using records and datasets by the same index.
std::vector<VOQTrnGdalFileInfo> VOQTrnGdalPrivateServices::DatasetsToFileInfos(double* corners,
                                                                              std::vector<GDALDataset*>& datasets) {
  std::vector<VOQTrnGdalFileInfo> records;
  if (!corners) return records;
  for (std::size_t k = 0; k < datasets.size(); ++k) {
    VOQTrnGdalFileInfo record;
    if (record.InitFromListCorners(datasets[k], corners[4 * k], corners[4 * k + 1], corners[4 * k + 2],
                                   corners[4 * k + 3]))
      records.push_back(record);
  }
  return records;
}

// The extent holds xMin, yMax, xMax, yMin, pixel width and pixel height, the height being
// negative. Pixels that are too small are enlarged and info reports it. For a width of 100000 the
// smallest pixel is 8.5 wide, so a width of 5 becomes 8.5 and the raster gets about 11765 columns.
HRESULT VOQTrnGdalPrivateServices::CheckMergeResolution(std::vector<double>& extent, eTrnImageMappingInfo& info) {
  if (extent.size() != 6) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  const double minWidth = (extent[2] - extent[0]) * kMinPixelShare;
  const double minHeight = -(extent[1] - extent[3]) * kMinPixelShare;
  if (extent[4] < minWidth) {
    extent[4] = minWidth;
    info = TrnIMInfo_Coarser;
  }
  // Heights are negative, so "greater than" means smaller in size here: -5 is greater than -8.5
  // and is replaced by it.
  if (extent[5] > minHeight) {
    extent[5] = minHeight;
    info = TrnIMInfo_Coarser;
  }
  return S_OK;
}

// Returns an open, georeferenced and filled raster that the caller must close, or null. When
// usedGeoTiff comes back as 1, the raster is a GeoTIFF beside the requested path, and the caller
// still has to produce the requested file from it.
GDALDataset* VOQTrnGdalPrivateServices::CreateDataset(const VOQUnicodeString& path, const VOQUnicodeString& extension,
                                                      const VOQUnicodeString& driverName,
                                                      const VOQUnicodeString& projection, GDALDataType type,
                                                      int bands, std::vector<double> extent,
                                                      unsigned char& usedGeoTiff) {
  usedGeoTiff = 0;
  if (extent.size() != 6 || path.IsNull() || extension.IsNull() || driverName.IsNull() || projection.IsNull()) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  GDALDriverManager* manager = GetGDALDriverManager();
  GDALDriver* driver = manager ? manager->GetDriverByName(driverName.ConvertToChar()) : nullptr;
  if (!driver) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  // Some GDAL drivers, such as those for JPEG and PNG, can only copy a finished dataset and cannot
  // create an empty one to write into. GeoTIFF then stands in as the working format.
  if (!CSLFetchBoolean(driver->GetMetadata(), GDAL_DCAP_CREATE, FALSE)) {
    driver = manager->GetDriverByName(VOQTrnImageFormats::GTiffDriver.ConvertToChar());
    usedGeoTiff = 1;
    if (!driver) {
      __OmyAssertionFailed(kSource, __LINE__);
      return nullptr;
    }
  }
  // GDAL's order: left edge, pixel width, rotation, top edge, rotation, pixel height. Both
  // rotations are zero, so the output is aligned with the axes.
  double g[6] = {extent[0], extent[4], 0.0, extent[1], 0.0, extent[5]};
  // Sizes are counted in double first: a degenerate extent or pixel size makes no raster.
  const double columns = std::trunc((extent[2] - extent[0]) / extent[4] + 0.5);
  const double lines = std::fabs(std::trunc((extent[3] - extent[1]) / extent[5] + 0.5));
  // Written so that a NaN fails each comparison: 0 / 0 gives no raster, and neither does the
  // infinity from a zero pixel size. The casts to int below are reached only with values that fit.
  const bool sized = columns >= 1.0 && lines >= 1.0 && columns <= INT_MAX && lines <= INT_MAX;
  const int width = sized ? static_cast<int>(columns) : 0;
  const int height = sized ? static_cast<int>(lines) : 0;

  if (CanOpen(path)) {
    GDALDataset* existing = GetDataset(path, 1);
    if (existing) {
      CloseDataset(existing);
      DeleteDataset(path);
    }
  }
  const VOQUnicodeString created = usedGeoTiff ? GeoTiffTwin(path) : path;
  GDALDataset* out =
      !sized ? nullptr : driver->Create(created.ConvertToChar(), width, height, bands, type, nullptr);
  if (!out) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  // A failure to store the position or the projection is reported but does not stop the creation.
  if (out->SetGeoTransform(g) != CE_None) __OmyAssertionFailed(kSource, __LINE__);
  if (out->SetProjection(projection.ConvertToChar()) != CE_None) __OmyAssertionFailed(kSource, __LINE__);
  // Band 4 starts at 255 and the others at 0; pixels that no later copy writes keep these values.
  for (int b = 1; b <= bands; ++b)
    if (out->GetRasterBand(b)->Fill(b == 4 ? 255.0 : 0.0) != CE_None) __OmyAssertionFailed(kSource, __LINE__);
  return out;
}

namespace {

VOQUnicodeString Decimal(int value) {
  VOQUnicodeString text;
  text.BuildFromNum(value, "%d");
  return text;
}

// Name k (from 1) of the list, or an empty text past its end.
VOQUnicodeString NameAt(const VOQListValVOQUnicodeString& names, int k) {
  return k >= 1 && k <= names.Size() ? names[k] : VOQUnicodeString();
}

// Progress steps of a texture merge per raster: 10, or fewer when ten steps of every raster
// would each advance the progress by less than 5 percent.
int TextureStepsPerFile(int n) {
  if (100 / (10 * n) >= 5) return 10;
  for (int d = 9; d >= 1; --d)
    if (100 / (d * n) >= 5) return d;
  return 1;
}

}  // namespace

// Returns true when an output was produced, and also when the user interrupted the copying; info
// tells how it went. The datasets are closed and nulled by finish(), so the caller must not use
// them afterwards. Corners holds four values per dataset, in the order of datasets and names.
bool VOQTrnGdalPrivateServices::GdalMerge(double* corners, double* /*terrainFirstCorner*/,
                                          double* /*terrainSecondCorner*/, std::vector<GDALDataset*>& datasets,
                                          const VOQUnicodeString& outputPath, int quality, bool transparency,
                                          const VOQListValVOQUnicodeString& names,
                                          VOQITrnImageMappingObservable_var& observable,
                                          VOQITrnImageMapping_var& imageMapping, eTrnImageMappingInfo& info) {
  info = TrnIMInfo_Done;
  const int n = static_cast<int>(datasets.size());
  if (n < 1) {
    __OmyAssertionFailed(kSource, __LINE__);
    return false;
  }
  std::vector<VOQTrnGdalFileInfo> records = DatasetsToFileInfos(corners, datasets);
  // A shorter list means that at least one dataset was refused. Going on would pair records with
  // the wrong names.
  if (static_cast<int>(records.size()) < n) {
    __OmyAssertionFailed(kSource, __LINE__);
    return false;
  }
  const bool reporting = !!observable && !!imageMapping;
  bool interrupted = false;
  GDALDataset* out = nullptr;
  bool answer = false;

  // Everything the merge opened or was given is closed on every way out; the interrupt
  // request is cleared only when no interruption stopped the merge.
  auto finish = [&]() {
    // The records let go of their datasets before the list closes them, so none is left pointing
    // at a closed one.
    for (VOQTrnGdalFileInfo& record : records) record._dataset = nullptr;
    FreeDatasets(datasets);
    CloseDataset(out);
    if (reporting && !interrupted) imageMapping->SetInterruptRequest(false);
    return answer;
  };
  // A merge that ends without output has failed.
  auto noOutput = [&]() {
    __OmyAssertionFailed(kSource, __LINE__);
    info = TrnIMInfo_MergeFailed;
    return finish();
  };

  // The limits start inverted, so the first record replaces all four.
  double xMin = std::numeric_limits<double>::max(), yMax = -std::numeric_limits<double>::max();
  double xMax = -std::numeric_limits<double>::max(), yMin = std::numeric_limits<double>::max();
  for (const VOQTrnGdalFileInfo& r : records) {
    xMin = std::min(xMin, r._x0);
    yMax = std::max(yMax, r._y0);
    xMax = std::max(xMax, r._x1);
    yMin = std::min(yMin, r._y1);
    if (r._dataType != records[0]._dataType) {
      info = TrnIMInfo_MixedDataTypes;
      return finish();
    }
  }

  if (records[0]._bandCount < 1) return noOutput();
  int bands = records[0]._bandCount;
  // Transparency takes the highest band count, so one raster with four bands is enough. Otherwise
  // the lowest is taken, so that every raster can supply each output band: counts of 4 and 3 give
  // 4 in the first case and 3 in the second.
  for (const VOQTrnGdalFileInfo& r : records)
    bands = transparency ? std::max(bands, r._bandCount) : std::min(bands, r._bandCount);
  if (transparency) {
    if (bands < 4) {
      info = TrnIMInfo_NoTransparentRaster;
      return finish();
    }
    bands = 4;
  } else {
    bands = std::min(bands, 3);
  }

  // With several rasters, quality 50 keeps their mean pixel size and 100 makes pixels two
  // thirds as large; one raster at quality 100 keeps its own.
  const int p = quality + (n > 1 ? 50 : 0);
  // Keeps the divisor of the pixel size positive.
  if (p < 1) return noOutput();
  double meanWidth = 0.0, meanHeight = 0.0;
  for (const VOQTrnGdalFileInfo& r : records) {
    meanWidth += r._geoTransform[1] / n;
    meanHeight += r._geoTransform[5] / n;
  }
  std::vector<double> extent = {xMin, yMax, xMax, yMin, meanWidth * 100.0 / p, meanHeight * 100.0 / p};
  // Its result needs no test, as it fails only when the extent does not have six values. It may
  // set info to TrnIMInfo_Coarser, which does not stop the merge.
  CheckMergeResolution(extent, info);

  VOQUnicodeString extension, driver;
  if (FAILED(GetExtensionDriverFromPath(outputPath, extension, driver))) return noOutput();
  // 16-bit sources get an 8-bit output; other types are kept. The first record speaks for all,
  // since mixed types have already been turned away.
  const GDALDataType type = records[0]._dataType == GDT_UInt16 ? GDT_Byte : records[0]._dataType;
  unsigned char usedGeoTiff = 0;
  out = CreateDataset(outputPath, extension, driver, records[0]._projection, type, bands, extent, usedGeoTiff);
  if (!out) return noOutput();

  const VOQUnicodeString counter = Decimal(n);
  const VOQUnicodeString mergeText = VOQMsgCatalog::BuildMessage("VOQTrnImageMappingFtr", "Merge.Mapping");
  int progress = 0;
  // Reads the interrupt request; true once an interruption has been read.
  auto poll = [&]() {
    // Once an interruption has been read the request is not read again, so a later reset of it
    // cannot revive the merge.
    if (reporting && !interrupted) imageMapping->GetInterruptRequest(interrupted);
    return interrupted;
  };

  if (!transparency) {
    // Up to 6 rasters progress advances with each band, counted as three per raster; beyond that,
    // once per raster. Two rasters of three bands make 6 steps of 16, ending at 96, and 7 rasters
    // make 7 steps of 14, ending at 98.
    const int step = n < 7 ? 100 / (3 * n) : 100 / n;
    for (int k = 1; k <= n && info != TrnIMInfo_MergeFailed; ++k) {
      const VOQUnicodeString message =
          reporting ? Decimal(k) + " / " + counter + " " + mergeText + NameAt(names, k) : VOQUnicodeString();
      if (poll()) break;
      if (reporting && n > 6) {
        progress += step;
        observable->NotifyProgress(progress, message);
      }
      for (int b = 1; b <= bands; ++b) {
        if (reporting && n < 7) {
          if (poll()) break;
          progress += step;
          observable->NotifyProgress(progress, message);
        }
        records[k - 1].CopyInto(out, b, b, info);
        if (info == TrnIMInfo_MergeFailed) break;
      }
      // The break in the band loop leaves only that loop, so an interruption has to be tested
      // again here to leave the raster loop.
      if (interrupted) break;
    }
  } else {
    int stepsPerFile = 10;
    if (reporting) {
      // With progress reports a texture merge needs one name per raster. The opaque merge has no
      // such check and uses an empty name past the end of the list.
      if (names.Size() != n) {
        __OmyAssertionFailed(kSource, __LINE__);
        info = TrnIMInfo_MergeFailed;
        return finish();
      }
      stepsPerFile = TextureStepsPerFile(n);
    }
    for (int k = 1; k <= n && info != TrnIMInfo_MergeFailed; ++k) {
      if (poll()) break;
      const VOQUnicodeString prefix = Decimal(k) + " / " + counter;
      records[k - 1].CopyIntoTP(out, info, observable, stepsPerFile, n, prefix, NameAt(names, k), imageMapping,
                                progress);
    }
    // The texture copy ends its loops on an interruption without saying so.
    poll();
  }

  if (info != TrnIMInfo_MergeFailed && usedGeoTiff) {
    GDALDriverManager* manager = GetGDALDriverManager();
    GDALDriver* requested = manager ? manager->GetDriverByName(driver.ConvertToChar()) : nullptr;
    if (!requested) {
      __OmyAssertionFailed(kSource, __LINE__);
      info = TrnIMInfo_MergeFailed;
    } else {
      // FALSE lets the driver approximate what its format cannot hold exactly instead of refusing
      // the copy. The source is the still open GeoTIFF, so this must come before finish() closes
      // it.
      GDALDataset* copy = requested->CreateCopy(outputPath.ConvertToChar(), out, FALSE, nullptr, nullptr, nullptr);
      if (!copy) info = TrnIMInfo_MergeFailed;
      CloseDataset(copy);
    }
  }
  // Must be set before finish() runs, which returns this variable.
  answer = info != TrnIMInfo_MergeFailed;
  return finish();
}
