#pragma once
// The module's use of GDAL: raster files opened, described, converted, created and deleted,
// and several georeferenced rasters merged into one (GdalMerge). Static, stateless; called on
// the host's thread. Unexpected states give an assertion report with this file and line.
//
// Files are opened only after VOQFOpen (path, "r") succeeds, so that nothing but a local file
// reaches GDAL. Drivers are found by file extension through one table, tried in order:
// "tif" GTiff, "jpg" JPEG, "png" PNG, "bmp" BMP (the image-format constants).
//
// InitRegisters(): registers every GDAL driver.
// GetDataset(path, mode): the dataset, read-only for mode 1, for update otherwise; null when
//   the file cannot be opened or GDAL does not read it. The caller closes it (CloseDataset).
// CloseDataset(dataset): closes a non-null dataset and nulls the handle.
// FreeDatasets(datasets): CloseDataset on every entry.
// DeleteDataset(path): deletes the raster and its side files through the GTiff driver;
//   false without driver (assertion report) or when the deletion fails.
// GetImageSize(path, size): (columns, rows); E_UNEXPECTED with a report when the file does
//   not open.
// GetExtensionDriverFromPath(path, extension, driver): the driver of the path's file name
//   extension (the part after the last "." of the name after the last "/", any case), the
//   first table row whose extension begins it, and that row's extension with its dot:
//   ".TIFF" gives ".tif" and "GTiff", ".jpeg" gives nothing. Both outputs are emptied first;
//   E_FAIL for an empty path; E_UNEXPECTED with a report when no row matches.
// CheckColorRange(path, fullRange): fullRange := true, then false only for samples wider
//   than a byte whose computed maximum stays within a sixteenth of the band type's nominal
//   maximum M (at most (M + 1) / 16). E_FAIL when the file does not open or has no band.
// LoadImageUsingGDAL(path, image): image := null, then a new RGB or RGBA VOQPixelImage (one
//   reference, the caller's) of every band read as unsigned 16-bit samples and brought to
//   bytes by the curve of the bands' largest maximum M (GetMaximum, or computed when the
//   band does not report it): v when M <= 255, trunc(v^(2/3)) up to 4095, trunc(sqrt(v)) up
//   to 65535, 0 above (each curve maps its M to 255). 1 band (grey) gives RGB, 2 (grey,
//   alpha) RGBA, 3 RGB, 4 RGBA; rows bottom-up. The file is deleted afterwards when, and only
//   when, it is a file of the process's temporary directory (the copies the image mapping
//   makes); any other file is left alone. E_UNEXPECTED with a report when it does not open
//   or a band cannot be read; E_FAIL with a report for no band or more than 4.
// CreateStructInfo(info, dataset): info := a new t_info of the dataset (see t_info.h).
//   E_FAIL without dataset.
// DatasetsToFileInfos(corners, datasets): one record per non-null dataset k, initialised
//   with corners[4k .. 4k + 3] (upper-left x, y, lower-right x, y).
// CreateDataset(path, extension, driver, projection, type, bands, extent, usedGeoTiff):
//   a new raster of `bands` bands of `type` over extent (x min, y max, x max, y min, pixel
//   width, pixel height), round((x max - x min) / width) x |round((y min - y max) / height)|
//   pixels, through `driver` without creation options, or, when that driver cannot create
//   files, through GTiff at the path with its extension replaced by ".tif" (usedGeoTiff := 1).
//   A raster already at the path is deleted first. Band 4 is filled with 255, the others
//   with 0. Null with a report for an extent of another size than six, an empty argument,
//   or a driver or file that cannot be made.
// GdalMerge(corners, -, -, datasets, outputPath, quality, transparency, names, observable,
//           imageMapping, info)
//   Merges the datasets (placed by `corners`, four per dataset) into one raster at
//   outputPath, later rasters over earlier ones, and closes every input dataset and the
//   output. info := 1 first. The merged extent is the union of the records'; its pixel size
//   the records' mean times 100 / (quality, plus 50 with several rasters), raised to 8.5e-5
//   of the extent at least (info := 3). The type is the first raster's (unsigned 16-bit
//   becomes byte). Without transparency: the smallest band count, at most 3, copied band by
//   band (CopyInto); with transparency: 4 bands, each raster copied as a texture
//   (CopyIntoTP). An output driver that cannot create writes a GeoTIFF twin (".tif") first,
//   then copies it into the requested format (a failed copy: info := 2).
//   Answers: false with info 5 for rasters of different data types, 4 for transparency
//   without a four-band raster, 2 for a failed copy or a merge that ends without output (no
//   driver for the output's extension, output not created, a first raster without bands);
//   false with info 1 for no dataset or a null one (a report); true with info 1 or 3.
//   Progress and interruption, when observable and image mapping are both set: band mode
//   polls the interrupt request before each raster and each progress notification (one per
//   band of step 100 div 3n for fewer than 7 rasters, else one per raster of step 100 div n);
//   texture mode polls before each raster and inside the texture copy. An interruption ends
//   the copies and leaves the request set; otherwise the merge clears it at the end.
//   The second and third arguments (the terrain's corners) are not read.
#include <gdal.h>

#include <array>
#include <vector>

#include "VOQITrnImageMapping.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQString.h"
#include "VOQTrnGdalFileInfo.h"
#include "eTrnImageMappingInfo.h"
#include "t_info.h"

class GDALDataset;
class VOQPixelImage;

class ExportedByVOQLandShaper VOQTrnGdalPrivateServices {
 public:
  static void InitRegisters();
  static GDALDataset* GetDataset(const VOQUnicodeString& path, int mode);
  static void CloseDataset(GDALDataset*& dataset);
  static void FreeDatasets(std::vector<GDALDataset*>& datasets);
  static bool DeleteDataset(const VOQUnicodeString& path);
  static HRESULT GetImageSize(const VOQUnicodeString& path, std::array<int, 2>& size);
  static HRESULT GetExtensionDriverFromPath(const VOQUnicodeString& path, VOQUnicodeString& extension,
                                            VOQUnicodeString& driver);
  static HRESULT CheckColorRange(const VOQUnicodeString& path, bool& fullRange);
  static HRESULT LoadImageUsingGDAL(const VOQUnicodeString& path, VOQPixelImage*& image);
  static HRESULT CreateStructInfo(t_info*& info, GDALDataset* dataset);
  static std::vector<VOQTrnGdalFileInfo> DatasetsToFileInfos(double* corners, std::vector<GDALDataset*>& datasets);
  static GDALDataset* CreateDataset(const VOQUnicodeString& path, const VOQUnicodeString& extension,
                                    const VOQUnicodeString& driver, const VOQUnicodeString& projection,
                                    GDALDataType type, int bands, std::vector<double> extent,
                                    unsigned char& usedGeoTiff);
  static bool GdalMerge(double* corners, double* terrainFirstCorner, double* terrainSecondCorner,
                        std::vector<GDALDataset*>& datasets, const VOQUnicodeString& outputPath, int quality,
                        bool transparency, const VOQListValVOQUnicodeString& names,
                        VOQITrnImageMappingObservable_var& observable, VOQITrnImageMapping_var& imageMapping,
                        eTrnImageMappingInfo& info);

 private:
  friend class VOQTrnGdalPrivateServicesTest;

  // Raises the pixel width of `extent` (x min, y max, x max, y min, pixel width, pixel
  // height) to 8.5e-5 of its width, and the pixel height to -8.5e-5 of its height, when they
  // are smaller (info := 3). E_UNEXPECTED with a report for an extent of another size than
  // six; S_OK otherwise.
  static HRESULT CheckMergeResolution(std::vector<double>& extent, eTrnImageMappingInfo& info);
};
