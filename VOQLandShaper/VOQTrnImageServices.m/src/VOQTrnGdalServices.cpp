/*
 * Runs GDAL work on files given by path, leaving the work itself to VOQTrnGdalPrivateServices.
 * Both dataset operations follow one path: open from the path, pass the dataset on, then release
 * it before returning, so no caller ever holds an open dataset.
 */
#include "VOQTrnGdalServices.h"

#include <vector>

#include "VOQAssert.h"
#include "VOQTrnGdalPrivateServices.h"

namespace {
// The source named by this file's assertion reports.
constexpr const char* kSource = "VOQTrnImageServices.m/src/VOQTrnGdalServices";
}  // namespace

void VOQTrnGdalServices::InitRegisters() { VOQTrnGdalPrivateServices::InitRegisters(); }

bool VOQTrnGdalServices::GdalMerge(double* corners, double* terrainFirstCorner, double* terrainSecondCorner,
                                   const VOQUnicodeString& outputPath, int quality, bool transparency,
                                   const VOQListValVOQUnicodeString& files,
                                   VOQITrnImageMappingObservable_var& observable,
                                   VOQITrnImageMapping_var& imageMapping, eTrnImageMappingInfo& info) {
  std::vector<GDALDataset*> datasets;
  datasets.reserve(files.Size());
  for (const VOQUnicodeString& file : files) datasets.push_back(VOQTrnGdalPrivateServices::GetDataset(file, 1));
  const bool merged =
      VOQTrnGdalPrivateServices::GdalMerge(corners, terrainFirstCorner, terrainSecondCorner, datasets, outputPath,
                                           quality, transparency, files, observable, imageMapping, info);
  // The outcome is kept in a variable first, so the datasets are released after a failed merge as
  // well as a successful one.
  VOQTrnGdalPrivateServices::FreeDatasets(datasets);
  // The interrupt request is cleared whatever the outcome; left set, it would still be there when
  // the same mapping object is next used.
  if (observable && imageMapping) imageMapping->SetInterruptRequest(false);
  return merged;
}

t_info* VOQTrnGdalServices::GetInfo(const VOQUnicodeString& path, int mode) {
  GDALDataset* dataset = VOQTrnGdalPrivateServices::GetDataset(path, mode);
  if (!dataset) return nullptr;
  t_info* info = nullptr;
  if (FAILED(VOQTrnGdalPrivateServices::CreateStructInfo(info, dataset))) {
    __OmyAssertionFailed(kSource, __LINE__);
    VOQTrnGdalPrivateServices::CloseDataset(dataset);
    return nullptr;
  }
  VOQTrnGdalPrivateServices::CloseDataset(dataset);
  return info;
}
