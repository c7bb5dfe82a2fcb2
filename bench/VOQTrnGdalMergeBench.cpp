// The image mapping's GDAL merge (VOQTrnGdalServices::GdalMerge, band mode) of four
// overlapping georeferenced 4096 x 4096 RGB GeoTIFF tiles in a 2 x 2 layout (neighbours
// overlap by a quarter of a tile) into one GeoTIFF, at quality 50 (the tiles' own pixel
// size: 7168 x 7168) and 100 (pixels two thirds as large: 10752 x 10752). bench/run-gdal-bench
// runs it next to gdalwarp -r near on the same tiles, extent and size.
//
// Tiles: pixels of 1 m in EPSG:32632, tile k (0 .. 3) at column k % 2 and row k / 2 of the
// layout, its upper-left corner at (500000 + 3072 column, 5000000 - 3072 row); sample of band
// b at column x, row y: (7 x + 3 y + 11 b + 64 k) mod 256, so that every tile differs where
// they overlap and the order of the merge shows.
//
// Extra flags, read before Google Benchmark's own:
//   --write-tiles=DIR     writes t0.tif .. t3.tif into DIR and exits;
//   --tiles=DIR           the tiles the benchmarks merge (default: written into a temporary
//                         folder first);
//   --print-extent=Q      prints "xmin ymin xmax ymax width height" of the merge at quality Q
//                         (gdalwarp's -te and -ts) and exits;
//   --merge=Q --out=FILE  one merge at quality Q into FILE; prints its seconds and exits;
//   --compare=A,B         prints the pixels of two rasters of one size and the share (percent)
//                         whose bands are all equal; exit status 1 when their sizes differ.
//
// Counters: peak_rss_mb (getrusage ru_maxrss of the whole process; run one benchmark per
// process to read it per case).
#include <benchmark/benchmark.h>
#include <gdal_priv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "VOQTrnGdalServices.h"

namespace {

constexpr int kTile = 4096;
constexpr int kStep = 3072;  // a tile minus the quarter that overlaps its neighbour
constexpr double kWest = 500000.0, kNorth = 5000000.0;

std::string TilePath(const std::string& dir, int k) { return dir + "/t" + std::to_string(k) + ".tif"; }

bool WriteTiles(const std::string& dir) {
  GDALAllRegister();
  std::filesystem::create_directories(dir);
  GDALDriver* gtiff = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (!gtiff) return false;
  std::vector<unsigned char> row(static_cast<std::size_t>(kTile) * 3);
  for (int k = 0; k < 4; ++k) {
    GDALDataset* d = gtiff->Create(TilePath(dir, k).c_str(), kTile, kTile, 3, GDT_Byte, nullptr);
    if (!d) return false;
    double g[6] = {kWest + kStep * (k % 2), 1.0, 0.0, kNorth - kStep * (k / 2), 0.0, -1.0};
    d->SetGeoTransform(g);
    d->SetProjection("EPSG:32632");
    bool ok = true;
    for (int y = 0; y < kTile && ok; ++y) {
      for (int x = 0; x < kTile; ++x)
        for (int b = 1; b <= 3; ++b)
          row[static_cast<std::size_t>(x) * 3 + (b - 1)] = static_cast<unsigned char>((7 * x + 3 * y + 11 * b + 64 * k) & 255);
      ok = d->RasterIO(GF_Write, 0, y, kTile, 1, row.data(), kTile, 1, GDT_Byte, 3, nullptr, 3, 3 * kTile, 1,
                       nullptr) == CE_None;
    }
    GDALClose(d);
    if (!ok) return false;
  }
  return true;
}

// The merged extent and size at `quality`, as the merge computes them.
void Extent(int quality, double& xmin, double& ymin, double& xmax, double& ymax, int& width, int& height) {
  xmin = kWest;
  xmax = kWest + kStep + kTile;
  ymax = kNorth;
  ymin = kNorth - kStep - kTile;
  const double pixel = 100.0 / (quality + 50);
  width = static_cast<int>((xmax - xmin) / pixel + 0.5);
  height = static_cast<int>((ymax - ymin) / pixel + 0.5);
}

bool Merge(const std::string& dir, int quality, const std::string& out) {
  std::vector<double> corners;
  VOQListValVOQUnicodeString files;
  for (int k = 0; k < 4; ++k) {
    const double x0 = kWest + kStep * (k % 2), y0 = kNorth - kStep * (k / 2);
    corners.insert(corners.end(), {x0, y0, x0 + kTile, y0 - kTile});
    files.Append(TilePath(dir, k).c_str());
  }
  VOQITrnImageMappingObservable_var observable;
  VOQITrnImageMapping_var mapping;
  eTrnImageMappingInfo info = TrnIMInfo_Done;
  VOQTrnGdalServices::InitRegisters();
  const bool merged = VOQTrnGdalServices::GdalMerge(corners.data(), nullptr, nullptr, out.c_str(), quality, false,
                                                    files, observable, mapping, info);
  return merged && info == TrnIMInfo_Done;
}

int Compare(const std::string& a, const std::string& b) {
  GDALAllRegister();
  GDALDataset* da = GDALDataset::Open(a.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
  GDALDataset* db = GDALDataset::Open(b.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY);
  if (!da || !db || da->GetRasterXSize() != db->GetRasterXSize() || da->GetRasterYSize() != db->GetRasterYSize() ||
      da->GetRasterCount() != db->GetRasterCount()) {
    std::printf("sizes differ\n");
    GDALClose(da);
    GDALClose(db);
    return 1;
  }
  const int w = da->GetRasterXSize(), h = da->GetRasterYSize(), n = da->GetRasterCount();
  std::vector<unsigned char> ra(static_cast<std::size_t>(w) * n), rb(ra.size());
  long long same = 0;
  for (int y = 0; y < h; ++y) {
    if (da->RasterIO(GF_Read, 0, y, w, 1, ra.data(), w, 1, GDT_Byte, n, nullptr, n, 0, 1, nullptr) != CE_None ||
        db->RasterIO(GF_Read, 0, y, w, 1, rb.data(), w, 1, GDT_Byte, n, nullptr, n, 0, 1, nullptr) != CE_None)
      return 1;
    for (int x = 0; x < w; ++x) {
      bool equal = true;
      for (int k = 0; k < n; ++k) equal = equal && ra[static_cast<std::size_t>(x) * n + k] == rb[static_cast<std::size_t>(x) * n + k];
      same += equal;
    }
  }
  GDALClose(da);
  GDALClose(db);
  const double pixels = static_cast<double>(w) * h;
  std::printf("%.0f %.4f\n", pixels, 100.0 * static_cast<double>(same) / pixels);
  return 0;
}

std::string& Tiles() {
  static std::string dir;
  return dir;
}
// True when the benchmarks wrote the tiles themselves (removed at the end).
bool ownTiles = false;

void BM_GdalMerge(benchmark::State& state) {
  if (Tiles().empty()) {
    Tiles() = (std::filesystem::temp_directory_path() / ("voq-merge-tiles-" + std::to_string(::getpid()))).string();
    ownTiles = true;
    if (!WriteTiles(Tiles())) {
      state.SkipWithError("cannot write the tiles");
      return;
    }
  }
  const std::string out = Tiles() + "/merged-" + std::to_string(state.range(0)) + ".tif";
  for (auto _ : state)
    if (!Merge(Tiles(), static_cast<int>(state.range(0)), out)) state.SkipWithError("the merge failed");
  std::filesystem::remove(out);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_GdalMerge)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  int merge = 0;
  std::string out;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--write-tiles=", 0) == 0) {
      if (!WriteTiles(a.substr(14))) {
        std::cerr << "cannot write the tiles into " << a.substr(14) << "\n";
        return 1;
      }
      return 0;
    } else if (a.rfind("--tiles=", 0) == 0) {
      Tiles() = a.substr(8);
    } else if (a.rfind("--print-extent=", 0) == 0) {
      double xmin, ymin, xmax, ymax;
      int w, h;
      Extent(std::atoi(a.substr(15).c_str()), xmin, ymin, xmax, ymax, w, h);
      std::printf("%.17g %.17g %.17g %.17g %d %d\n", xmin, ymin, xmax, ymax, w, h);
      return 0;
    } else if (a.rfind("--merge=", 0) == 0) {
      merge = std::atoi(a.substr(8).c_str());
    } else if (a.rfind("--out=", 0) == 0) {
      out = a.substr(6);
    } else if (a.rfind("--compare=", 0) == 0) {
      const std::string pair = a.substr(10);
      const std::size_t comma = pair.find(',');
      return comma == std::string::npos ? 1 : Compare(pair.substr(0, comma), pair.substr(comma + 1));
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (merge) {
    if (Tiles().empty() || out.empty()) {
      std::cerr << "--merge needs --tiles and --out\n";
      return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Merge(Tiles(), merge, out);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("%.3f\n", seconds.count());
    return ok ? 0 : 1;
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (ownTiles) std::filesystem::remove_all(Tiles());
  return 0;
}
