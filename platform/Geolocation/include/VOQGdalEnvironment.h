#pragma once
// The one place where the stand-in sets GDAL and PROJ up for its kernels.
//
// Nothing is done when the library is loaded (the loading rules forbid reading settings
// then); every kernel that calls GDAL or PROJ calls Prepare() first.

class VOQGdalEnvironment {
 public:
  // Registers GDAL's raster drivers and turns PROJ's network access off for the whole
  // process, so that no transformation ever downloads a grid and no CRS look-up leaves the
  // machine: PROJ then works from its local database and the grids installed with it.
  // Runs its work once; later calls cost one atomic test. Safe from any thread.
  static void Prepare();

  // True when `path` names something GDAL would read from the local machine. Paths of
  // GDAL's network file systems (/vsicurl/, /vsis3/, ...) answer false; the readers refuse
  // them, so that a path taken from a document never reaches out to the network.
  static bool IsLocalPath(const char* path);
};
