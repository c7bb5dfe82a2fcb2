// The terrain-surface operator (VOQSttTerrainSurface) on a 1025 x 1025 grid of rough
// synthetic terrain, at three maximum errors that keep about 1 %, 4 % and 10 % of the
// samples: the whole operator, from the points of a cloud cell to the polyhedral body.
// bench/run-stt-bench runs it next to delatin on the same heights.
//
// Flags, read before Google Benchmark's own:
//   --heights=FILE   the heights, as VOQGreedyTinBuilderBench --write-heights writes them
//                    ("VOQH", width, height as little-endian uint32, then float64 metres row
//                    by row, sample (i, j) at x = i m, y = j m); required;
//   --list-errors    prints the maximum errors, in metres, one per line, and exits;
//   --threads=N      threads of the operator's runs, the caller's included (0, the default:
//                    the kernel's own choice, VOQGreedyTinBuilder::Threads);
//   --mesh           the cell also holds the grid's triangles (two per square), as an import
//                    makes them: the operator then works out the footprint of the mesh (the
//                    grid's rectangle, so the same surface) before the kernel runs.
// The cell holds the samples in millimetres (the model unit); the operator's tolerance is
// the maximum error, the vertical direction is imposed and the surface detail is 5000, so
// the tolerance alone stops the insertion, as in delatin.
//
// Counters: vertices kept, kept_pct (of the samples), max_error (measured by the operator,
// m), threads (of the runs) and peak_rss_mb (getrusage ru_maxrss of the whole process, input included; run one
// benchmark per process to read it per case).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "VOQBenchHeights.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQSttTerrainSurface.h"
#include "VOQTopData.h"

namespace {
// The maximum errors of VOQGreedyTinBuilderBench, metres: about 1 %, 4 % and 10 % kept.
constexpr double kMaxErrors[] = {4.8, 2.6, 1.65};
constexpr double kMillimetresPerMetre = 1000.0;

std::string g_heights;
std::size_t g_threads = 0;
bool g_mesh = false;

struct Terrain {
  VOQGeoFactoryProtected_var factory;
  VOQListPtrVOQCldCell cells;
  int samples = 0;
};

// The grid as one cell of a cloud body, read once.
const Terrain& Input() {
  static const Terrain terrain = [] {
    Terrain t;
    std::uint32_t w = 0, h = 0;
    std::vector<double> z;
    if (!VOQReadBenchHeights(g_heights, w, h, z)) {
      std::cerr << "cannot read the heights of " << g_heights << "\n";
      std::exit(2);
    }
    t.factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    VOQCldBody* body = t.factory->CreateCldBody();
    VOQCldPolygon* cell = t.factory->CreateCldPolygon(body);
    for (std::uint32_t j = 0; j < h; ++j)
      for (std::uint32_t i = 0; i < w; ++i)
        cell->AddPoint(i * kMillimetresPerMetre, j * kMillimetresPerMetre,
                       z[static_cast<std::size_t>(j) * w + i] * kMillimetresPerMetre);
    if (g_mesh)
      for (std::uint32_t j = 0; j + 1 < h; ++j)
        for (std::uint32_t i = 0; i + 1 < w; ++i) {
          const int a = static_cast<int>(j * w + i) + 1, b = a + 1, d = a + static_cast<int>(w), e = d + 1;
          cell->AddTriangle(a, e, d);
          cell->AddTriangle(a, b, e);
        }
    t.cells.Append(cell);
    t.samples = static_cast<int>(z.size());
    return t;
  }();
  return terrain;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_TerrainSurface(benchmark::State& state) {
  const double maxError = kMaxErrors[state.range(0)];
  const Terrain& t = Input();
  VOQTopData topData;
  int vertices = 0;
  double measured = 0.0;
  for (auto _ : state) {
    VOQSttTerrainSurface op(t.factory, &topData, t.cells, VOQListPtrVOQBody(), VOQRawColldouble());
    op.SetParameters(maxError * kMillimetresPerMetre);
    op.SetSurfaceDensity(5000, 1);
    op.ImposedDirection(VOQMathVector(0, 0, 1));
    op.SetDeformSurfaceToMesh(1, 1, 1);
    op.SetThreads(g_threads);
    op.Run();
    VOQBody* body = op.GetBody();
    vertices = body->GetNbVertices();
    measured = op.GetMaxError() / kMillimetresPerMetre;
    state.PauseTiming();
    t.factory->Remove(body);
    state.ResumeTiming();
  }
  state.counters["tolerance"] = maxError;
  state.counters["vertices"] = vertices;
  state.counters["kept_pct"] = 100.0 * vertices / t.samples;
  state.counters["max_error"] = measured;
  state.counters["threads"] = static_cast<double>(VOQGreedyTinBuilder::Threads(g_threads));
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_TerrainSurface)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--heights=", 0) == 0) {
      g_heights = a.substr(10);
    } else if (a.rfind("--threads=", 0) == 0) {
      g_threads = std::stoul(a.substr(10));
    } else if (a == "--mesh") {
      g_mesh = true;
    } else if (a == "--list-errors") {
      for (double e : kMaxErrors) std::printf("%.17g\n", e);
      return 0;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  if (g_heights.empty()) {
    std::cerr << "--heights=FILE is required (VOQGreedyTinBuilderBench --write-heights=FILE)\n";
    return 2;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
