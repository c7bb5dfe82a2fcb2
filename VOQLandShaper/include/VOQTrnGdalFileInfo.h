#pragma once
// One georeferenced raster of a merge (VOQTrnGdalPrivateServices::GdalMerge): its open GDAL
// dataset, size, bands, data type and the rectangle it covers in the image mapping's frame,
// with the two ways of copying it into the merged raster. A value type, held by value in
// std::vector; copies refer to the same dataset. The record never opens nor closes its
// dataset (the merge does).
//
// Members, in order: the dataset (not owned); the projection (WKT); X size (columns), Y size
// (rows), band count; the geotransform in GDAL's order (origin x, pixel width, 0, origin y,
// 0, pixel height; the pixel height is negative for rows that run southwards); the corners
// x0, y0 (upper left) and x1, y1 (lower right); the data type of band 1. A default record
// holds a null dataset, an empty projection and zeros, its data type GDT_Unknown.
//
// Index vectors (std::vector<int>): one entry per target column (or row) of a texture copy,
// the source column (row) to copy, or -1 for a target column (row) filled by interpolation.
//
// InitFromListCorners(dataset, x0, y0, x1, y1)
//   False for a null dataset. Otherwise keeps the dataset, its band count, sizes and band 1's
//   data type (GDT_Unknown without band), the corners, the fixed projection of unknown names
//   (ProjectionOfCorners()) and the geotransform (x0, (x1 - x0) / X, 0, y0, 0, (y1 - y0) / Y):
//   the raster's own georeferencing is not read, the corners come from the image mapping.
// CopyInto(target, sourceBand, targetBand, info)  (band copy)
//   Nothing without a target. The record must overlap the target's extent (interiors that
//   meet, both row directions handled), else info := 2 and nothing is copied. The record's
//   whole extent, measured in target pixels from its upper-left corner (offsets rounded with
//   trunc(v + 0.1), sizes with trunc(v + 0.5), at least one pixel), is resampled into the
//   target band by RasterCopy, the write clipped to the target: a window that rounding puts
//   a pixel past the target's edge still copies. A failed copy gives info := 2, a successful
//   one info := 1 unless info is 3.
// RasterCopy(source, sourceX, sourceY, sourceBand, target, targetX, targetY, width, height,
//            targetBand)
//   Resamples band sourceBand of `source` (its window 0, 0, sourceX, sourceY) onto the target
//   window (targetX, targetY, width, height) of band targetBand of `target`, nearest
//   neighbour, through an in-memory virtual raster of width x height, in strips of the target
//   band's block height, top to bottom. Only the part of the window inside the target is
//   written. Samples are written in their own type, except unsigned 16-bit ones: each strip
//   is scaled to bytes by its own maximum m, trunc(v 255 / m) in single precision (all 0 when
//   m is 0). E_UNEXPECTED with an assertion report for a missing dataset or band, a window
//   below one pixel, or a virtual raster that cannot be made; E_FAIL when a read or a write
//   fails (the copy stops there); S_OK otherwise, also when the window misses the target.
// CopyIntoTP(target, info, observable, stepsPerFile, fileCount, prefix, fileName,
//            imageMapping, progress)  (texture copy)
//   Copies an RGB or RGBA byte raster pixel by pixel into the four byte bands of `target`
//   from the target pixel of the record's upper-left corner on, dropping or inserting rows
//   and columns (BuildVectorSampledIndex) to reach the target's pixel size. A real pixel is
//   written opaque from an RGB source; from an RGBA source a pixel of alpha 0 is not written.
//   An inserted pixel gets the mean colour of its source neighbours (ColorInterpolation),
//   except in the first target row, which keeps its fill. info := 2 first; E_UNEXPECTED with
//   an assertion report (info staying 2) without target or dataset, with a target of fewer
//   than 4 bands or a source of fewer than 3, with bands that are missing or do not hold
//   bytes, or when an index vector cannot be made. Otherwise info := 1 (unless it was 3)
//   and S_OK.
//   Progress (when observable and image mapping are both set): one NotifyProgress (progress,
//   prefix + " " + "Merge.Mapping" of catalog "VOQTrnImageMappingFtr" + fileName) at the
//   start; the interrupt request is polled before each column and each pixel, both loops end
//   once it is set; every period = max(1, round(columns x rows / stepsPerFile)) polls,
//   progress += 90 div (stepsPerFile x fileCount) and NotifyProgress again. Failed one-pixel
//   reads and writes are not reported. Cost: up to four reads and four writes per pixel.
#include <gdal.h>

#include <utility>
#include <vector>

#include "VOQITrnImageMapping.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQLandShaperExport.h"
#include "VOQString.h"
#include "eTrnImageMappingInfo.h"

class GDALDataset;
class GDALRasterBand;

class ExportedByVOQLandShaper VOQTrnGdalFileInfo {
 public:
  VOQTrnGdalFileInfo() = default;
  VOQTrnGdalFileInfo(const VOQTrnGdalFileInfo&) = default;
  VOQTrnGdalFileInfo& operator=(const VOQTrnGdalFileInfo&) = default;
  ~VOQTrnGdalFileInfo();

  bool InitFromListCorners(GDALDataset*& dataset, double x0, double y0, double x1, double y1);
  void CopyInto(GDALDataset* target, int sourceBand, int targetBand, eTrnImageMappingInfo& info);
  HRESULT CopyIntoTP(GDALDataset* target, eTrnImageMappingInfo& info, VOQITrnImageMappingObservable_var& observable,
                     int stepsPerFile, int fileCount, const VOQUnicodeString& prefix, const VOQUnicodeString& fileName,
                     VOQITrnImageMapping_var& imageMapping, int& progress);
  static HRESULT RasterCopy(GDALDataset* source, int sourceXSize, int sourceYSize, int sourceBand, GDALDataset* target,
                            int targetX, int targetY, int targetWidth, int targetHeight, int targetBand);

  // The WKT given to every record: a projected CRS whose names are all "unknown".
  static const char* ProjectionOfCorners();

  GDALDataset* _dataset = nullptr;
  VOQUnicodeString _projection;
  int _xSize = 0;
  int _ySize = 0;
  int _bandCount = 0;
  double _geoTransform[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  double _x0 = 0.0, _y0 = 0.0;
  double _x1 = 0.0, _y1 = 0.0;
  GDALDataType _dataType = GDT_Unknown;

 private:
  friend class VOQTrnGdalFileInfoTest;

  // n entries (columns or rows) of a source of pixel size `sourcePixelSize` in a target of
  // pixel size `targetPixelSize`. Sizes within 5 % of n in pixel count: the identity. A
  // finer target: each source index, followed by -1 after the indices that IndexSampling
  // picks (at most one insertion per source pixel). A coarser target: IndexSampling (100 -
  // p). E_UNEXPECTED with an assertion report for n < 1, a size not above 0, or an empty
  // sampling of insertions; the output is emptied first.
  static HRESULT BuildVectorSampledIndex(int n, double targetPixelSize, double sourcePixelSize, std::vector<int>& out);
  // Every (100 / percent)-th index below n, rounded: floor(i 100 / percent + 0.5) for
  // i = 0, 1, .. while below n (0 .. n - 1 for 100). E_UNEXPECTED with an assertion report
  // for percent < 1 or n < 1. IndexSampling (50, 6) gives 0, 2, 4.
  static HRESULT IndexSampling(int percent, int n, std::vector<int>& out);
  // The mean colour of `neighbours` (column, row) of bands 1 to 3, leaving out neighbours of
  // alpha 0 when band 4 is given; alpha the mean of the others' alphas, 255 without band 4;
  // all 0 when every neighbour is transparent. E_UNEXPECTED with an assertion report for an
  // empty list or a missing band 1, 2 or 3. A failed read counts as 0.
  static HRESULT ColorInterpolation(GDALRasterBand* red, GDALRasterBand* green, GDALRasterBand* blue,
                                    GDALRasterBand* alpha, GDALDataType type,
                                    const std::vector<std::pair<int, int>>& neighbours, unsigned char& r,
                                    unsigned char& g, unsigned char& b, unsigned char& a);
};
