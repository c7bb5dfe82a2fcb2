// The planar section operator (VOQCldPolygonPlanarSectionOper) on a 1025 x 1025 grid as a TIN
// of all its nodes (2,097,152 triangles), cut at 100 and at 1,000 horizontal levels strictly
// inside its range, every polyline fetched. bench/run-contour-bench runs it next to
// gdal_contour on the same heights and levels.
//
// Flags, read before Google Benchmark's own:
//   --heights=FILE     the rough heights, as VOQGreedyTinBuilderBench --write-heights writes
//                      them ("VOQH", width, height as little-endian uint32, then float64 metres
//                      row by row, sample (i, j) at x = i m, y = j m);
//   --smooth           instead, the smooth variant: a sum of long waves, on the same grid;
//   --write-tif=FILE   writes the heights chosen as a GeoTIFF of float64 metres whose pixel
//                      centres are the nodes (north up, row 0 at y = 1024 m), and exits;
//   --print-levels=N   prints the N levels, metres, one per line ("%.17g"), and exits.
// The mesh holds the nodes in millimetres (the model unit); each cell of the grid is split by
// its diagonal from (i, j) to (i + 1, j + 1).
//
// Per case (one per process, so that the memory is the case's): the time of the operator's
// construction, every Run and the fetch of every polyline; counters: polylines, points,
// length_m (the polylines' total length, metres), check_m (the same length summed over the
// triangles on their own, with another interpolation order), check_rel (their relative
// difference), first_run_ms (the first Run, which builds the index), beyond_mesh_mb (peak
// resident memory above the resident memory once the mesh is built: the operator's index,
// its copies and its results) and peak_rss_mb (the whole process).
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "VOQBenchGridTerrain.h"
#include "VOQCldPolygonPlanarSectionOper.h"
#include "VOQGeoFactoryProtected.h"

namespace {

constexpr int kSide = kBenchSide;
constexpr double kMillimetresPerMetre = kBenchMillimetresPerMetre;
constexpr int kLevelCounts[] = {100, 1000};

std::string g_heights;
bool g_smooth = false;

std::vector<double> ReadHeights() { return VOQBenchGridHeights(g_smooth, g_heights); }

// The total length of the level L on the grid, metres, summed triangle by triangle: each cut
// triangle's piece between the points of its two cut edges, interpolated from the end of the
// lower vertex number, with the operator's rule that a vertex on the level is above it.
double CheckLength(const std::vector<double>& zm, const std::vector<std::array<int, 3>>& triangles,
                   const std::vector<double>& levels) {
  double total = 0.0;
  for (const auto& t : triangles) {
    double z[3], x[3], y[3];
    for (int k = 0; k < 3; ++k) {
      z[k] = zm[static_cast<std::size_t>(t[k])] * kMillimetresPerMetre;
      x[k] = (t[k] % kSide) * kMillimetresPerMetre;
      y[k] = (t[k] / kSide) * kMillimetresPerMetre;
    }
    const double lo = std::min({z[0], z[1], z[2]}), hi = std::max({z[0], z[1], z[2]});
    // From the level just below the lowest corner; the exact tests below decide.
    auto l = std::lower_bound(levels.begin(), levels.end(), lo / kMillimetresPerMetre);
    if (l != levels.begin()) --l;
    for (; l != levels.end(); ++l) {
      const double level = *l * kMillimetresPerMetre;
      if (level > hi) break;
      if (!(lo < level)) continue;
      double px[2], py[2];
      int found = 0;
      for (int k = 0; k < 3 && found < 2; ++k) {
        int a = t[k], b = t[(k + 1) % 3], ia = k, ib = (k + 1) % 3;
        if ((z[ia] >= level) == (z[ib] >= level)) continue;
        if (a > b) std::swap(ia, ib);
        const double s = (level - z[ia]) / (z[ib] - z[ia]);
        px[found] = x[ia] + s * (x[ib] - x[ia]);
        py[found] = y[ia] + s * (y[ib] - y[ia]);
        ++found;
      }
      if (found == 2) total += std::hypot(px[1] - px[0], py[1] - py[0]);
    }
  }
  return total / kMillimetresPerMetre;
}

void BM_PlanarSection(benchmark::State& state) {
  const int nbLevels = kLevelCounts[state.range(0)];
  const std::vector<double> zm = ReadHeights();
  const std::vector<double> levels = VOQBenchLevels(zm, nbLevels);
  const std::vector<std::array<int, 3>> triangles = VOQBenchGridTriangles();
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQCldBody* body = VOQBenchGridMesh(factory.get(), zm, triangles);
  const double check = CheckLength(zm, triangles, levels);

  // The peak resident size is reset once the mesh stands (and freed memory is given back), so
  // that what the section adds shows.
  malloc_trim(0);
  VOQBenchResetPeak();
  const long base = VOQBenchStatusKb("VmRSS:");
  double length = 0.0, firstRun = 0.0;
  long polylines = 0, points = 0;
  for (auto _ : state) {
    length = 0.0;
    polylines = points = 0;
    VOQCldPolygonPlanarSectionOper oper(body);
    for (std::size_t k = 0; k < levels.size(); ++k) {
      const auto start = std::chrono::steady_clock::now();
      oper.Run(VOQMathPlane({0, 0, levels[k] * kMillimetresPerMetre}, {0, 0, 1}));
      if (k == 0) firstRun = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      oper.InitGetResult();
      int n = 0;
      while (const double* p = oper.GetResultInDouble(n)) {
        ++polylines;
        points += n;
        for (int i = 1; i < n; ++i)
          length += std::sqrt((p[3 * i] - p[3 * i - 3]) * (p[3 * i] - p[3 * i - 3]) +
                              (p[3 * i + 1] - p[3 * i - 2]) * (p[3 * i + 1] - p[3 * i - 2]) +
                              (p[3 * i + 2] - p[3 * i - 1]) * (p[3 * i + 2] - p[3 * i - 1]));
      }
    }
  }
  length /= kMillimetresPerMetre;
  state.counters["levels"] = nbLevels;
  state.counters["polylines"] = static_cast<double>(polylines);
  state.counters["points"] = static_cast<double>(points);
  state.counters["length_m"] = length;
  state.counters["check_m"] = check;
  state.counters["check_rel"] = std::fabs(length - check) / check;
  state.counters["first_run_ms"] = firstRun;
  state.counters["beyond_mesh_mb"] = static_cast<double>(VOQBenchStatusKb("VmHWM:") - base) / 1024.0;
  state.counters["peak_rss_mb"] = static_cast<double>(VOQBenchStatusKb("VmHWM:")) / 1024.0;
}
BENCHMARK(BM_PlanarSection)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

bool WriteTif(const std::string& path) {
  const std::vector<double> z = ReadHeights();
  GDALAllRegister();
  GDALDriverH driver = GDALGetDriverByName("GTiff");
  GDALDatasetH ds = driver ? GDALCreate(driver, path.c_str(), kSide, kSide, 1, GDT_Float64, nullptr) : nullptr;
  if (!ds) return false;
  // Pixel centres on the nodes: column i at x = i m, row r at y = 1024 - r m.
  double transform[6] = {-0.5, 1.0, 0.0, kSide - 0.5, 0.0, -1.0};
  GDALSetGeoTransform(ds, transform);
  std::vector<double> row(kSide);
  bool ok = true;
  for (int r = 0; r < kSide && ok; ++r) {
    const int j = kSide - 1 - r;
    std::copy(z.begin() + static_cast<std::ptrdiff_t>(j) * kSide, z.begin() + static_cast<std::ptrdiff_t>(j + 1) * kSide,
              row.begin());
    ok = GDALRasterIO(GDALGetRasterBand(ds, 1), GF_Write, 0, r, kSide, 1, row.data(), kSide, 1, GDT_Float64, 0, 0) ==
         CE_None;
  }
  GDALClose(ds);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  std::string tif;
  int printLevels = 0;
  for (char* arg : VOQBenchTerrainFlags(argc, argv, g_heights, g_smooth)) {
    const std::string a = arg;
    if (a.rfind("--write-tif=", 0) == 0)
      tif = a.substr(12);
    else if (a.rfind("--print-levels=", 0) == 0)
      printLevels = std::stoi(a.substr(15));
    else
      rest.push_back(arg);
  }
  if (!tif.empty()) {
    if (WriteTif(tif)) return 0;
    std::cerr << "cannot write " << tif << "\n";
    return 2;
  }
  if (printLevels > 0) {
    for (double l : VOQBenchLevels(ReadHeights(), printLevels)) std::printf("%.17g\n", l);
    return 0;
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
