#include "VOQGdalEnvironment.h"

#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_srs_api.h>

#include <mutex>

void VOQGdalEnvironment::Prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    GDALAllRegister();
    // Also covers the grids that a transformation pipeline would otherwise fetch from
    // PROJ's content delivery network on demand.
    OSRSetPROJEnableNetwork(FALSE);
  });
}

bool VOQGdalEnvironment::IsLocalPath(const char* path) {
  return path != nullptr && VSIIsLocal(path);
}
