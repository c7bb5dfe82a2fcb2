// The phases of the Z-level map's contour operator (VOQCldTopZLevelMapOper) on the 1025 x 1025
// grid of the contour benchmarks as a TIN of 2,097,152 triangles, at 100 major levels strictly
// inside its range: loading the inputs (the projection's index), the level curves with their
// scans, the labels, the summits, depressions and passes, and the grid spot heights.
//
// Flags, read before Google Benchmark's own:
//   --heights=FILE   the rough heights, as VOQGreedyTinBuilderBench --write-heights writes them;
//   --smooth         instead, the smooth variant (a sum of long waves).
// Settings: origin (0, 0, 0), labels 5 m high with 2 decimals, spacing a quarter of the
// inputs' diagonal, no smoothing, grid spot heights every 10.5 m (99 x 99 nodes).
//
// One case per process. Counters per phase: its time (seconds, *_s) and its peak resident
// memory above the resident memory at its start (*_peak_mb); what it made (scans, points,
// labels, summits, depressions, passes, spots); peak_rss_mb for the whole process. The
// labels phase is timed on its own: the curves are cut with labels held back (a minimum
// label length no curve reaches), then placed in a second step on the same operator.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "VOQBenchGridTerrain.h"
#include "VOQCldScan.h"
#include "VOQCldTopZLevelMapOper.h"
#include "VOQSoftwareConfiguration.h"

namespace {

std::string g_heights;
bool g_smooth = false;

// Runs `phase` and records its time and peak memory under `name`.
template <class Phase>
void Measure(benchmark::State& state, const char* name, Phase&& phase) {
  malloc_trim(0);
  VOQBenchResetPeak();
  const long start = VOQBenchStatusKb("VmRSS:");
  const auto t0 = std::chrono::steady_clock::now();
  phase();
  state.counters[std::string(name) + "_s"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  state.counters[std::string(name) + "_peak_mb"] = static_cast<double>(VOQBenchStatusKb("VmHWM:") - start) / 1024.0;
}

void BM_ZLevelMapPhases(benchmark::State& state) {
  const std::vector<double> zm = VOQBenchGridHeights(g_smooth, g_heights);
  VOQRawColldouble majors;
  for (const double level : VOQBenchLevels(zm, 100)) majors.Append(level * kBenchMillimetresPerMetre);
  VOQGeoFactoryProtected_var factory;
  factory.Attach(VOQGeoFactoryProtected::CreateFactory());
  VOQCldBody* terrain = VOQBenchGridMesh(factory.get(), zm, VOQBenchGridTriangles());
  VOQSoftwareConfiguration configuration;
  VOQTopData topData(&configuration);

  for (auto _ : state) {
    VOQCldTopZLevelMapOper oper(factory.get(), &topData);
    oper.SetOrigin(VOQMathPoint(0, 0, 0));
    oper.SetMajorColor(255, 255, 128);
    oper.SetMinorColor(0, 128, 255);
    oper.SetAnnotTextSize(5000.0);
    oper.SetRatedPoints(1, 10500.0);
    Measure(state, "inputs", [&] { oper.SetInputs({terrain}); });
    oper.SetMinScanLengthForAnnot(std::numeric_limits<double>::infinity());
    Measure(state, "curves", [&] { oper.ComputeScans(majors, VOQRawColldouble()); });
    oper.SetMinScanLengthForAnnot(0.0);
    Measure(state, "labels", [&] { oper.PlaceLabels(); });
    Measure(state, "peaks", [&] { oper.ComputePeaks(); });
    const int beforeGrid = [&] {
      VOQRawColldouble xyz;
      VOQRawCollint types;
      oper.GetPeaks(xyz, types);
      return types.Size();
    }();
    Measure(state, "grid", [&] { oper.ComputeRatedPoints(); });
    oper.FinalizePeaks();

    VOQRawCollint types;
    VOQRawColldouble levels;
    int nbMajors = 0, nbMinors = 0;
    oper.GetLevels(types, levels, nbMajors, nbMinors);
    VOQRawColldouble xyz;
    VOQRawCollint peaks;
    oper.GetPeaks(xyz, peaks);
    VOQRawColldouble x, y, angles;
    VOQRawCollint labelLevels;
    state.counters["labels"] = oper.GetLabels(x, y, angles, labelLevels);
    state.counters["scans"] = nbMajors + nbMinors;
    int counts[5] = {};
    for (const int t : peaks)
      if (t >= 1 && t <= 4) ++counts[t];
    state.counters["summits"] = counts[1];
    state.counters["depressions"] = counts[2];
    state.counters["passes"] = counts[3];
    state.counters["spots"] = peaks.Size() - beforeGrid;
    VOQCldBody* result = oper.GetResult();
    long points = 0;
    VOQListPtrVOQCldCell scans;
    if (result) result->GetAllCells(scans, VOQCldScan::TypeCode, 0);
    for (VOQCldCell* scan : scans) points += static_cast<VOQCldScan*>(scan)->GetNbPoints(0);
    state.counters["points"] = static_cast<double>(points);
  }
  state.counters["peak_rss_mb"] = static_cast<double>(VOQBenchStatusKb("VmHWM:")) / 1024.0;
}
BENCHMARK(BM_ZLevelMapPhases)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest = VOQBenchTerrainFlags(argc, argv, g_heights, g_smooth);
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
