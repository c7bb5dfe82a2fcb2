// Speed, size and memory of the greedy TIN kernel on a 1025 x 1025 grid (--side) of rough
// synthetic terrain, at three maximum errors that keep about 1 %, 4 % and 10 % of the
// samples. bench/run-tin-bench runs it next to delatin on the same heights.
//
// Extra flags, read before Google Benchmark's own:
//   --write-heights=FILE  writes the heights for the peer: "VOQH", width and height as
//                         little-endian uint32, then width * height float64 in metres,
//                         row by row (sample (i, j) at x = i, y = j);
//   --list-errors         prints the maximum errors, in metres, one per line, and exits;
//   --threads=N           threads of the kernel's runs and of --print-hashes when given
//                         before it, the caller's included (0, the default: the kernel's
//                         own choice, VOQGreedyTinBuilder::Threads);
//   --print-hashes        builds the TIN once per maximum error and prints a hash of its
//                         vertices (sample numbers) and triangles, to check that a change
//                         of the kernel leaves its output as it was; then exits;
//   --side=N              the grid's side, 2^k + 1 (default 1025), for every flag above
//                         and the runs (the same maximum errors);
//   --max-errors=E,...    these maximum errors (metres) in place of the three;
//   --whole-metres        the heights rounded to whole metres and whole maximum errors
//                         (as integer-metre elevation models are: many samples lie at
//                         exactly the maximum error), for every flag above and the runs.
//
// Counters: vertices kept, kept_pct (of the samples), max_error (measured, m), threads (of
// the runs), peak_rss_mb (getrusage ru_maxrss of the whole process, input included; run one
// benchmark per process to read it per case) and run_peak_mb (what one more run takes: the
// growth of the peak resident memory over the resident memory before it, the result included
// and the input, which the caller holds, excluded).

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
// 2^10 + 1 by default (--side): the grid diamond-square fills exactly.
int g_side = 1025;

// Maximum errors in metres, chosen on this terrain for about 1 %, 4 % and 10 % kept; with
// whole-metre heights, whole ones for about 1 %, 8 % and 24 %.
constexpr double kMaxErrors[] = {4.8, 2.6, 1.65};
constexpr double kWholeMaxErrors[] = {5.0, 2.0, 1.0};

std::size_t g_threads = 0;
bool g_whole = false;  // --whole-metres

std::vector<double> g_maxErrors;  // --max-errors, else empty

std::vector<double> MaxErrors() {
  if (!g_maxErrors.empty()) return g_maxErrors;
  return g_whole ? std::vector<double>(std::begin(kWholeMaxErrors), std::end(kWholeMaxErrors))
                 : std::vector<double>(std::begin(kMaxErrors), std::end(kMaxErrors));
}

// The rough terrain of bench/VOQBenchRoughTerrain.h, relief of about 250 m; rounded to
// whole metres with --whole-metres.
const std::vector<double>& Terrain() {
  static const std::vector<double> heights = [] {
    std::vector<double> h = VOQBenchRoughHeights(g_side);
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
    p.x.reserve(static_cast<std::size_t>(g_side) * g_side);
    p.y.reserve(static_cast<std::size_t>(g_side) * g_side);
    for (int j = 0; j < g_side; ++j)
      for (int i = 0; i < g_side; ++i) {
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

// A line of /proc/self/status ("VmRSS", "VmHWM"), in MiB; -1 when it cannot be read.
double StatusMb(const std::string& key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1.0;
}

// The memory one run takes: the growth of the peak resident memory over the resident memory
// before it (the input excluded, the result included), in MiB; -1 when the peak cannot be
// reset (/proc/self/clear_refs).
double RunPeakMb(const VOQGreedyTinBuilder& builder, const VOQGreedyTinBuilder::Samples& samples) {
  const double before = StatusMb("VmRSS");
  if (!(std::ofstream("/proc/self/clear_refs") << "5")) return -1.0;
  const VOQGreedyTinBuilder::Result r = builder.Run(samples);
  benchmark::DoNotOptimize(r.vertices.data());
  return StatusMb("VmHWM") - before;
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
  r = {};
  state.counters["run_peak_mb"] = RunPeakMb(builder, samples);
}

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
  for (const double maxError : MaxErrors()) {
    const double tol[] = {maxError};
    VOQGreedyTinBuilder::Options options;
    options.threads = g_threads;
    const VOQGreedyTinBuilder::Result r = VOQGreedyTinBuilder(options).Run({g.x, g.y, h, tol, {}});
    std::printf("%g m: %zu vertices, %zu triangles, above %zu, max %.17g (relative %.17g), hash %016llx\n", maxError,
                r.vertices.size(), r.triangles.size(), r.samplesAboveTolerance, r.maxAbsoluteError, r.maxRelativeError,
                static_cast<unsigned long long>(OutputHash(r)));
  }
}

bool WriteHeights(const std::string& path) {
  const std::vector<double>& h = Terrain();
  std::ofstream out(path, std::ios::binary);
  const std::uint32_t side = g_side;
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
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    g_whole = g_whole || a == "--whole-metres";
    if (a.rfind("--side=", 0) == 0) g_side = std::stoi(a.substr(7));
    if (a.rfind("--max-errors=", 0) == 0)
      for (std::size_t at = 13; at <= a.size();) {
        const std::size_t comma = std::min(a.find(',', at), a.size());
        g_maxErrors.push_back(std::stod(a.substr(at, comma - at)));
        at = comma + 1;
      }
  }
  if (g_side < 3 || ((g_side - 1) & (g_side - 2)) != 0) {
    std::cerr << "--side must be 2^k + 1\n";
    return 1;
  }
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
      for (const double e : MaxErrors()) std::printf("%.17g\n", e);
      return 0;
    } else if (a != "--whole-metres" && a.rfind("--side=", 0) != 0 && a.rfind("--max-errors=", 0) != 0)
      rest.push_back(argv[i]);
  }
  int n = static_cast<int>(rest.size());
  benchmark::RegisterBenchmark("BM_GreedyTin", BM_GreedyTin)
      ->DenseRange(0, static_cast<int>(MaxErrors().size()) - 1)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(2.0);
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
