#pragma once
// Runs the built voq-host from tests, in a private folder (VOQHostTempFolder): its exit
// status (128 + the signal when a signal ended it, as a shell tells it), its standard output
// and error; runs started in the background for signals and concurrent runs; and the
// fixtures the end-to-end tests share: GeoTIFFs written through GDAL, the samples of a
// raster, heights on a mesh, the entries of a report.
//
// Each run gets TMPDIR = Tmp() (made in SetUp), so that a test can tell which private
// temporary directories the runs leave behind.
#include <sys/types.h>

#include <array>
#include <string>
#include <vector>

#include "VOQHostMesh.h"
#include "VOQHostTempFolder.h"

class VOQHostProgram : public VOQHostTempFolder {
 protected:
  void SetUp() override;

  // The words of a command line (no shell), with `environment` entries "NAME=value" added
  // to (or replacing in) the test's own environment. Standard output and error go to the
  // files out.<tag> and err.<tag>, read into out_ and err_ by Run and Wait.
  int Run(const std::vector<std::string>& words, const std::vector<std::string>& environment = {});
  pid_t Start(const std::vector<std::string>& words, const std::vector<std::string>& environment,
              const std::string& tag);
  int Wait(pid_t pid, const std::string& tag);
  // `arguments` after the program's path, through the shell (quote them for it); `before`,
  // shell commands run first in the same shell (limits, signal dispositions).
  int Shell(const std::string& arguments, const std::string& before = {});

  std::string Out() const { return PathOf("out"); }
  std::string Tmp() const { return PathOf("tmp"); }
  bool OutIsEmpty() const;
  // The private temporary directories ("voq-XXXXXX") in Tmp().
  std::vector<std::string> TemporaryDirectories() const;
  // The names in `folder`, hidden ones included, sorted.
  static std::vector<std::string> NamesIn(const std::string& folder);

  // A file `name` of `text`; answers its path.
  std::string Written(const std::string& name, const std::string& text) const;
  // A Float32 GeoTIFF of `columns` x `rows`, geotransform `g`, CRS `crs` ("EPSG:n", or empty
  // for none), values row by row from the north, `nodata` marking voids; answers its path.
  std::string GeoTiff(const std::string& name, int columns, int rows, const std::array<double, 6>& g,
                      const std::string& crs, const std::vector<float>& values, double nodata = -9999.0) const;

  // The value of "key: value" in a report; empty when the key is missing.
  static std::string ReportValue(const std::string& report, const std::string& key);
  // The height of `mesh` over plan point (x, y), NaN where no triangle covers it.
  static double HeightOn(const VOQHostMesh& mesh, double x, double y);
  // The valid samples of a north-up raster at their pixel centres, in model millimetres of
  // the raster's own CRS.
  static std::vector<std::array<double, 3>> RasterSamples(const std::string& path);
  // The run identifier that each result of a set carries: report, PLY comment, PNG text.
  static std::array<std::string, 3> RunIds(const std::string& folder);

  std::string out_, err_;
};
