#pragma once
// The narrow public face of the module's GDAL services, for the host's commands: driver
// registration, a merge of raster files given by path, and the description of one file.
// Static, stateless; called on the host's thread.
//
// InitRegisters(): VOQTrnGdalPrivateServices::InitRegisters; the image-mapping display calls
//   it whenever it is created.
// GdalMerge(corners, -, -, outputPath, quality, transparency, files, observable,
//           imageMapping, info)
//   Opens every listed file read-only (a file that does not open stays as a null entry, and
//   the merge then answers false with info 1), merges them as
//   VOQTrnGdalPrivateServices::GdalMerge does with the files as names, closes what it opened,
//   and, when observable and image mapping are both set, clears the mapping's interrupt
//   request before it returns. The merge's answer.
// GetInfo(path, mode): a new description of the file (the caller deletes it), opened
//   read-only for mode 1, for update otherwise; null when the file does not open or cannot
//   be described (assertion report).
#include "VOQITrnImageMapping.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQLandShaperExport.h"
#include "VOQList.h"
#include "VOQString.h"
#include "eTrnImageMappingInfo.h"
#include "t_info.h"

class ExportedByVOQLandShaper VOQTrnGdalServices {
 public:
  static void InitRegisters();
  static bool GdalMerge(double* corners, double* terrainFirstCorner, double* terrainSecondCorner,
                        const VOQUnicodeString& outputPath, int quality, bool transparency,
                        const VOQListValVOQUnicodeString& files, VOQITrnImageMappingObservable_var& observable,
                        VOQITrnImageMapping_var& imageMapping, eTrnImageMappingInfo& info);
  static t_info* GetInfo(const VOQUnicodeString& path, int mode);
};
