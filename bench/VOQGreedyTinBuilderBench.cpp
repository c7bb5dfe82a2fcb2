// Speed, size and memory of the greedy TIN kernel on a 1025 x 1025 grid of rough
// synthetic terrain, at three maximum errors that keep about 1 %, 4 % and 10 % of the
// samples. bench/run-tin-bench runs it next to delatin on the same heights.
//
// Extra flags, read before Google Benchmark's own:
//   --write-heights=FILE  writes the heights for the peer: "VOQH", width and height as
//                         little-endian uint32, then width * height float64 in metres,
//                         row by row (sample (i, j) at x = i, y = j);
//   --list-errors         prints the maximum errors, in metres, one per line, and exits;
//   --threads=N           threads of the kernel's runs, the caller's included (0, the
//                         default: the kernel's own choice, VOQGreedyTinBuilder::Threads);
//   --print-hashes        builds the TIN once per maximum error and prints a hash of its
//                         vertices (sample numbers) and triangles, to check that a change
//                         of the kernel leaves its output as it was; then exits;
//   --whole-metres        the heights rounded to whole metres and whole maximum errors
//                         (as integer-metre elevation models are: many samples lie at
//                         exactly the maximum error), for every flag above and the runs.
//
// Counters: vertices kept, kept_pct (of the samples), max_error (measured, m), threads (of
// the runs) and peak_rss_mb (getrusage ru_maxrss of the whole process, input included; run one
// benchmark per process to read it per case).

#include "VOQBenchRoughTerrain.h"
#include "VOQGreedyTinBuilder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {
constexpr int kSide = 1025;  // 2^10 + 1: the grid diamond-square fills exactly

// Maximum errors in metres, chosen on this terrain for about 1 %, 4 % and 10 % kept; with
// whole-metre heights, whole ones for about 1 %, 8 % and 24 %.
constexpr double kMaxErrors[] = {4.8, 2.6, 1.65};
constexpr double kWholeMaxErrors[] = {5.0, 2.0, 1.0};

std::size_t g_threads = 0;
bool g_whole = false;  // --whole-metres

const double* MaxErrors() { return g_whole ? kWholeMaxErrors : kMaxErrors; }

// The rough terrain of bench/VOQBenchRoughTerrain.h, relief of about 250 m; rounded to
// whole metres with --whole-metres.
const std::vector<double>& Terrain() {
  static const std::vector<double> heights = [] {
    std::vector<double> h = VOQBenchRoughHeights(kSide);
    if (g_whole)
      for (double& v : h) v = std::round(v);
    return h;
  }();
  return heights;
}

struct Grid {
  std::vector<double> x, y;
};

const Grid& Positions() {
  static const Grid g = [] {
    Grid p;
    p.x.reserve(static_cast<std::size_t>(kSide) * kSide);
    p.y.reserve(static_cast<std::size_t>(kSide) * kSide);
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i) {
        p.x.push_back(i);
        p.y.push_back(j);
      }
    return p;
  }();
  return g;
}

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void BM_GreedyTin(benchmark::State& state) {
  const double maxError = MaxErrors()[state.range(0)];
  const std::vector<double>& h = Terrain();
  const Grid& g = Positions();
  const double tol[] = {maxError};
  const VOQGreedyTinBuilder::Samples samples{g.x, g.y, h, tol, {}};
  VOQGreedyTinBuilder::Options options;
  options.threads = g_threads;
  const VOQGreedyTinBuilder builder(options);
  VOQGreedyTinBuilder::Result r;
  for (auto _ : state) {
    r = builder.Run(samples);
    benchmark::DoNotOptimize(r.vertices.data());
  }
  state.counters["tolerance"] = maxError;
  state.counters["vertices"] = static_cast<double>(r.vertices.size());
  state.counters["kept_pct"] = 100.0 * static_cast<double>(r.vertices.size()) / static_cast<double>(h.size());
  state.counters["max_error"] = r.maxAbsoluteError;
  state.counters["threads"] = static_cast<double>(VOQGreedyTinBuilder::Threads(g_threads));
  state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_GreedyTin)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// FNV-1a over the sample number of every vertex, then the three vertex indices of every
// triangle, in output order.
std::uint64_t OutputHash(const VOQGreedyTinBuilder::Result& r) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  const auto mix = [&](std::uint64_t v) {
    for (int b = 0; b < 8; ++b, v >>= 8) hash = (hash ^ (v & 0xFF)) * 0x100000001B3ull;
  };
  for (const VOQGreedyTinBuilder::Vertex& v : r.vertices) mix(v.sample);
  for (const std::array<std::uint32_t, 3>& t : r.triangles)
    for (std::uint32_t i : t) mix(i);
  return hash;
}

void PrintHashes() {
  const std::vector<double>& h = Terrain();
  const Grid& g = Positions();
  for (int k = 0; k < 3; ++k) {
    const double maxError = MaxErrors()[k];
    const double tol[] = {maxError};
    const VOQGreedyTinBuilder::Result r = VOQGreedyTinBuilder().Run({g.x, g.y, h, tol, {}});
    std::printf("%g m: %zu vertices, %zu triangles, above %zu, max %.17g (relative %.17g), hash %016llx\n", maxError,
                r.vertices.size(), r.triangles.size(), r.samplesAboveTolerance, r.maxAbsoluteError, r.maxRelativeError,
                static_cast<unsigned long long>(OutputHash(r)));
  }
}

bool WriteHeights(const std::string& path) {
  const std::vector<double>& h = Terrain();
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t side = kSide;
  out.write("VOQH", 4);
  out.write(reinterpret_cast<const char*>(&side), 4);
  out.write(reinterpret_cast<const char*>(&side), 4);
  out.write(reinterpret_cast<const char*>(h.data()), static_cast<std::streamsize>(h.size() * sizeof(double)));
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  // Before the others, which read the heights.
  for (int i = 0; i < argc; ++i) g_whole = g_whole || std::string(argv[i]) == "--whole-metres";
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--write-heights=", 0) == 0) {
      if (!WriteHeights(a.substr(16))) {
        std::cerr << "cannot write " << a.substr(16) << "\n";
        return 1;
      }
    } else if (a == "--print-hashes") {
      PrintHashes();
      return 0;
    } else if (a.rfind("--threads=", 0) == 0) {
      g_threads = std::stoul(a.substr(10));
    } else if (a == "--list-errors") {
      for (int k = 0; k < 3; ++k) std::printf("%.17g\n", MaxErrors()[k]);
      return 0;
    } else if (a != "--whole-metres") rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
