/*
 * Runs the voq-host executable as a separate process and gives tests the means to prepare its
 * input and examine its results. Start launches a process whose output goes to files named by a
 * tag, and Wait, called with the same tag, collects the exit status and loads those files into
 * out_ and err_; Run does both in turn, while Shell goes through a command line instead. Other
 * methods write text and GeoTIFF inputs, and read reports, meshes and rasters back. Lengths from
 * rasters are scaled by 1000 on reading.
 */
#include "VOQHostProgram.h"

#include <fcntl.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <sstream>

#include "VOQGdalEnvironment.h"
#include "VOQHostPlyReader.h"

extern char** environ;

namespace {

// Folds a wait status into one number: the exit code, or 128 plus the signal as shells report it,
// so a process killed by SIGKILL (9) gives 137. Anything else is -1.
int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

void VOQHostProgram::SetUp() {
  VOQHostTempFolder::SetUp();
  std::filesystem::create_directory(Tmp());
  VOQGdalEnvironment::Prepare();
}

// Starts the program without waiting and returns its pid, or -1 when it cannot be started.
// Processes running at the same time need different tags, or they would overwrite each other's
// output files.
pid_t VOQHostProgram::Start(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                            const std::string& tag) {
  std::vector<std::string> env;
  const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  std::vector<std::string> overrides = environment;
  overrides.push_back("TMPDIR=" + Tmp());
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // An inherited variable is dropped when an override has its name. With both entries present,
    // which one the child sees would be up to its lookup.
    if (std::none_of(overrides.begin(), overrides.end(), [&](const std::string& o) { return nameOf(o) == nameOf(entry); }))
      env.push_back(entry);
  }
  env.insert(env.end(), overrides.begin(), overrides.end());
  std::vector<std::string> argv = {VOQ_HOST_PATH};
  argv.insert(argv.end(), words.begin(), words.end());
  // These arrays point into the strings of `argv` and `env`, so neither vector may change until
  // the spawn is done. Both must end in a null pointer.
  std::vector<char*> args, envp;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string out = PathOf("out." + tag), err = PathOf("err." + tag);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, so zero means success.
  const int failed = posix_spawn(&pid, args[0], &files, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  return failed == 0 ? pid : -1;
}

int VOQHostProgram::Wait(pid_t pid, const std::string& tag) {
  if (pid < 0) return -1;
  int status = 0;
  // A signal arriving during the wait interrupts it with EINTR, which is no reason to give up on
  // the child.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  out_ = ReadFile(PathOf("out." + tag));
  err_ = ReadFile(PathOf("err." + tag));
  return StatusOf(status);
}

int VOQHostProgram::Run(const std::vector<std::string>& words, const std::vector<std::string>& environment) {
  return Wait(Start(words, environment, "run"), "run");
}

// `before` goes in front of the command as it stands, so it must end in a space or a separator.
// `arguments` is unquoted and the shell splits and expands it, whereas the paths stand in single
// quotes and must contain none.
int VOQHostProgram::Shell(const std::string& arguments, const std::string& before) {
  const std::string command = before + "TMPDIR='" + Tmp() + "' '" + std::string(VOQ_HOST_PATH) + "' " + arguments + " >'" +
                              PathOf("out.run") + "' 2>'" + PathOf("err.run") + "'";
  const int status = std::system(command.c_str());
  out_ = ReadFile(PathOf("out.run"));
  err_ = ReadFile(PathOf("err.run"));
  return StatusOf(status);
}

// A folder that was never made counts as empty; the existence test comes first because is_empty
// throws on a missing path.
bool VOQHostProgram::OutIsEmpty() const { return !std::filesystem::exists(Out()) || std::filesystem::is_empty(Out()); }

// The names are sorted because directory iteration has no fixed order. With the error code, a
// missing folder gives an empty list instead of an exception.
std::vector<std::string> VOQHostProgram::NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> VOQHostProgram::TemporaryDirectories() const {
  std::vector<std::string> found;
  for (const std::string& name : NamesIn(Tmp()))
    if (name.rfind("voq-", 0) == 0) found.push_back(name);
  return found;
}

std::string VOQHostProgram::Written(const std::string& name, const std::string& text) const {
  WriteFile(PathOf(name), text);
  return PathOf(name);
}

// `values` holds columns * rows heights, row by row from the first raster row, and `g` is a GDAL
// geotransform. The dataset is closed on return, which completes the file before the caller uses
// its path. An empty result means it could not be created or written.
std::string VOQHostProgram::GeoTiff(const std::string& name, int columns, int rows, const std::array<double, 6>& g,
                                    const std::string& crs, const std::vector<float>& values, double nodata) const {
  const std::string path = PathOf(name);
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  std::unique_ptr<GDALDataset> d(driver->Create(path.c_str(), columns, rows, 1, GDT_Float32, nullptr));
  if (!d) return {};
  double transform[6];
  std::copy(g.begin(), g.end(), transform);
  d->SetGeoTransform(transform);
  if (!crs.empty()) {
    OGRSpatialReference srs;
    srs.SetFromUserInput(crs.c_str());
    d->SetSpatialRef(&srs);
  }
  GDALRasterBand* band = d->GetRasterBand(1);
  band->SetNoDataValue(nodata);
  std::vector<float> copy = values;
  if (band->RasterIO(GF_Write, 0, 0, columns, rows, copy.data(), columns, rows, GDT_Float32, 0, 0) != CE_None) return {};
  return path;
}

// The rest of the first line that begins with `key` and ": "; empty when there is none.
std::string VOQHostProgram::ReportValue(const std::string& report, const std::string& key) {
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
  return {};
}

// Height of the mesh at (x, y), from the first triangle holding the point in plan; NaN when none
// does. With corners (0,0,0), (10,0,10), (0,10,20) and the point (2,3), d is 100, the weights are
// 0.5, 0.2 and 0.3, and the height is 2 + 6 = 8.
double VOQHostProgram::HeightOn(const VOQHostMesh& mesh, double x, double y) {
  for (const auto& t : mesh.triangles) {
    const auto &a = mesh.vertices[static_cast<std::size_t>(t[0])], &b = mesh.vertices[static_cast<std::size_t>(t[1])],
               &c = mesh.vertices[static_cast<std::size_t>(t[2])];
    const double d = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    // A triangle without area in plan, such as a vertical one, would lead to a division by zero.
    if (d == 0) continue;
    const double u = ((b[0] - x) * (c[1] - y) - (b[1] - y) * (c[0] - x)) / d;
    const double v = ((c[0] - x) * (a[1] - y) - (c[1] - y) * (a[0] - x)) / d;
    const double w = 1 - u - v;
    // The small slack lets a point on an edge be found although rounding puts its weight just
    // below zero.
    const double eps = -1e-9;
    if (u >= eps && v >= eps && w >= eps) return u * a[2] + v * b[2] + w * c[2];
  }
  return std::numeric_limits<double>::quiet_NaN();
}

std::vector<std::array<double, 3>> VOQHostProgram::RasterSamples(const std::string& path) {
  std::vector<std::array<double, 3>> samples;
  std::unique_ptr<GDALDataset> d(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!d) return samples;
  double g[6];
  d->GetGeoTransform(g);
  const int columns = d->GetRasterXSize(), rows = d->GetRasterYSize();
  GDALRasterBand* band = d->GetRasterBand(1);
  int hasNodata = 0;
  const double nodata = band->GetNoDataValue(&hasNodata);
  std::vector<double> z(static_cast<std::size_t>(columns) * rows);
  if (band->RasterIO(GF_Read, 0, 0, columns, rows, z.data(), columns, rows, GDT_Float64, 0, 0) != CE_None) return samples;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const double h = z[static_cast<std::size_t>(r) * columns + c];
      if (hasNodata && h == nodata) continue;
      // Pixel centres, hence the 0.5: with an origin of 500000 and pixels of 10, the first x is
      // 500005 * 1000. The rotation terms g[2] and g[4] take no part, so the raster must be
      // aligned with its axes.
      samples.push_back({(g[0] + (c + 0.5) * g[1]) * 1e3, (g[3] + (r + 0.5) * g[5]) * 1e3, h * 1e3});
    }
  return samples;
}

std::array<std::string, 3> VOQHostProgram::RunIds(const std::string& folder) {
  std::array<std::string, 3> ids;
  ids[0] = ReportValue(ReadFile(folder + "/report.txt"), "run");
  // A mesh that cannot be read leaves its id empty, so the caller's comparison of the three shows
  // it.
  try {
    ids[1] = VOQHostPlyReader::Read(folder + "/terrain.ply").CommentValue("run");
  } catch (const std::exception&) {
  }
  std::unique_ptr<GDALDataset> png(GDALDataset::Open((folder + "/terrain.png").c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  // GetMetadataItem gives null for a missing item, which must not reach the string.
  if (png && png->GetMetadataItem("run")) ids[2] = png->GetMetadataItem("run");
  return ids;
}
