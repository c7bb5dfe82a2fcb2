// The watershed operators on the rough 1025 x 1025 heights of VOQGreedyTinBuilderBench, as a
// TIN of all nodes (1,050,625 vertices, 2,097,152 triangles; node (i, j) at x = i m, y = j m,
// held in millimetres, each cell cut along its diagonal from (i, j) to (i + 1, j + 1)).
// bench/run-watershed-bench runs it next to GRASS r.watershed on the same heights.
//
// Flags, read before Google Benchmark's own:
//   --heights=FILE        the heights, as VOQGreedyTinBuilderBench --write-heights writes
//                         them; required;
//   --write-tif=FILE      writes the heights as a GeoTIFF (metres, 1 m cells centred on the
//                         nodes, north up) for the peer, and exits;
//   --list-thresholds     prints the depth thresholds, in metres, one per line, and exits;
//   --top-basins=T        merges at the T-th threshold (from 0) and prints the node count of
//                         the smallest of the ten largest merged basins, and exits;
//   --compare=T,FILE      merges at the T-th threshold and prints, for each of the ten
//                         largest merged basins (by node count), its node count and the share
//                         of its nodes lying in the basin of the raster FILE (r.watershed's
//                         basin map, as r.out.gdal writes it) that covers most of them; exits.
//
// Benchmarks: the flow model alone; segmentation alone; segmentation and merging at each
// threshold, as the watershed feature runs them (the segmentation operator deleted before the
// merger runs on its data); slope vectors; ridge and valley edges; 1,000 drop paths from fixed
// start points (the drop operator's preparation timed apart: prepare_ms). Counters: basins (unmerged, merged), peak_beyond_mesh_mb (the
// peak resident memory during the runs above the resident memory once the mesh exists:
// VmHWM reset through /proc/self/clear_refs, so run one benchmark per process), mesh_mb
// (resident memory once the mesh exists).
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <gdal_priv.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VOQCldPolyMesh.h"
#include "VOQPolyBasinMergerOperator.h"
#include "VOQPolyDropPathOnTerrainOperator.h"
#include "VOQPolyRidgeValleyOperator.h"
#include "VOQPolySteepestSlopeOperator.h"
#include "VOQPolyWatershedSegmentationData_t.h"
#include "VOQPolyWatershedSegmentationOperator.h"
#include "VOQTinFlowModel.h"
#include "VOQTolerance.h"

namespace {

constexpr double kMillimetresPerMetre = 1000.0;
// Depth thresholds, metres.
constexpr double kThresholds[] = {1.0, 10.0};

std::string g_heights;

struct Heights {
  std::uint32_t w = 0, h = 0;
  std::vector<double> z;  // metres, row by row
};

const Heights& Input() {
  static const Heights heights = [] {
    Heights t;
    std::ifstream in(g_heights, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    in.read(reinterpret_cast<char*>(&t.w), 4);
    in.read(reinterpret_cast<char*>(&t.h), 4);
    t.z.resize(static_cast<std::size_t>(t.w) * t.h);
    in.read(reinterpret_cast<char*>(t.z.data()), static_cast<std::streamsize>(t.z.size() * sizeof(double)));
    if (!in || std::string(magic, 4) != "VOQH") {
      std::cerr << "cannot read the heights of " << g_heights << "\n";
      std::exit(2);
    }
    return t;
  }();
  return heights;
}

struct MeshReleaser {
  void operator()(VOQCldPolyMesh* m) const { m->Release(); }
};
using MeshPtr = std::unique_ptr<VOQCldPolyMesh, MeshReleaser>;

// The TIN of all nodes; vertex of node (i, j): 1 + i + j w.
MeshPtr MakeMesh() {
  const Heights& t = Input();
  MeshPtr mesh(VOQCldPolyMesh::Create());
  mesh->Vertices().Reserve(static_cast<int>(t.z.size()));
  for (std::uint32_t j = 0; j < t.h; ++j)
    for (std::uint32_t i = 0; i < t.w; ++i)
      mesh->AddVertex({i * kMillimetresPerMetre, j * kMillimetresPerMetre,
                       t.z[static_cast<std::size_t>(j) * t.w + i] * kMillimetresPerMetre});
  const int w = static_cast<int>(t.w);
  for (int j = 0; j + 1 < static_cast<int>(t.h); ++j)
    for (int i = 0; i + 1 < w; ++i) {
      const int a = 1 + i + j * w, b = a + 1, c = b + w, d = a + w;
      mesh->AddTriangle(a, b, c);
      mesh->AddTriangle(a, c, d);
    }
  return mesh;
}

const VOQTolerance kTolerance(0.001, 0.01);

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, n, key) == 0) return std::stol(line.substr(n + 1));
  return 0;
}

// Resets the peak resident memory to the current one (Linux 4.0 and later).
void ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// Unmerged segmentation of the mesh; the operator goes before the caller merges.
VOQPolyWatershedSegmentationData_t Segment(const VOQCldPolyMesh* mesh) {
  std::unique_ptr<VOQPolyWatershedSegmentationOperator> op(
      VOQPolyWatershedSegmentationOperator::CreateInstance(mesh, kTolerance));
  VOQPolyWatershedSegmentationData_t data;
  if (op->Run(data) != S_OK) {
    std::cerr << "segmentation failed\n";
    std::exit(2);
  }
  return data;
}

VOQPolyWatershedSegmentationData_t Merge(const VOQCldPolyMesh* mesh, const VOQPolyWatershedSegmentationData_t& unmerged,
                                         double thresholdM) {
  std::unique_ptr<VOQPolyBasinMergerOperator> merger(VOQPolyBasinMergerOperator::CreateInstance(mesh, unmerged));
  VOQPolyWatershedSegmentationData_t merged;
  if (!merger || merger->Run(merged, thresholdM * kMillimetresPerMetre) != S_OK) {
    std::cerr << "merge failed\n";
    std::exit(2);
  }
  return merged;
}

class Memory {
 public:
  Memory() : baseline_(StatusKb("VmRSS:")) { ResetPeak(); }
  void Report(benchmark::State& state) const {
    state.counters["mesh_mb"] = static_cast<double>(baseline_) / 1024.0;
    state.counters["peak_beyond_mesh_mb"] = static_cast<double>(StatusKb("VmHWM:") - baseline_) / 1024.0;
  }

 private:
  long baseline_;
};

void BM_FlowModel(benchmark::State& state) {
  MeshPtr mesh = MakeMesh();
  Memory memory;
  std::size_t sinks = 0;
  for (auto _ : state) {
    VOQTinFlowModel model;
    if (model.Build(*mesh) != S_OK) state.SkipWithError("flow model failed");
    sinks = model.GetSinks().size();
  }
  state.counters["sinks"] = static_cast<double>(sinks);
  memory.Report(state);
}
BENCHMARK(BM_FlowModel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_Segmentation(benchmark::State& state) {
  MeshPtr mesh = MakeMesh();
  Memory memory;
  std::size_t basins = 0, pairs = 0;
  for (auto _ : state) {
    const VOQPolyWatershedSegmentationData_t data = Segment(mesh.get());
    basins = data.basins.size();
    pairs = data.passes.size();
  }
  state.counters["basins"] = static_cast<double>(basins);
  state.counters["basin_pairs"] = static_cast<double>(pairs);
  memory.Report(state);
}
BENCHMARK(BM_Segmentation)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SegmentationAndMerge(benchmark::State& state) {
  const double t = kThresholds[state.range(0)];
  MeshPtr mesh = MakeMesh();
  Memory memory;
  std::size_t unmergedCount = 0, mergedCount = 0;
  double segMs = 0.0, mergeMs = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    VOQPolyWatershedSegmentationData_t unmerged = Segment(mesh.get());
    const auto t1 = std::chrono::steady_clock::now();
    VOQPolyWatershedSegmentationData_t merged = Merge(mesh.get(), unmerged, t);
    const auto t2 = std::chrono::steady_clock::now();
    segMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
    mergeMs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    unmergedCount = unmerged.basins.size();
    mergedCount = merged.basins.size();
  }
  state.counters["threshold_m"] = t;
  state.counters["basins_unmerged"] = static_cast<double>(unmergedCount);
  state.counters["basins_merged"] = static_cast<double>(mergedCount);
  state.counters["segmentation_ms"] = segMs / static_cast<double>(state.iterations());
  state.counters["merge_ms"] = mergeMs / static_cast<double>(state.iterations());
  memory.Report(state);
}
BENCHMARK(BM_SegmentationAndMerge)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_SlopeVectors(benchmark::State& state) {
  MeshPtr mesh = MakeMesh();
  Memory memory;
  for (auto _ : state) {
    std::unique_ptr<VOQPolySteepestSlopeOperator> op(VOQPolySteepestSlopeOperator::CreateInstance(mesh.get(), kTolerance));
    if (op->Run() != S_OK) state.SkipWithError("slopes failed");
    double v[3];
    benchmark::DoNotOptimize(op->GetSteepestSlope(1, v));
  }
  memory.Report(state);
}
BENCHMARK(BM_SlopeVectors)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_RidgeValleyEdges(benchmark::State& state) {
  MeshPtr mesh = MakeMesh();
  Memory memory;
  std::size_t ridges = 0, valleys = 0;
  for (auto _ : state) {
    std::unique_ptr<VOQPolyRidgeValleyOperator> op(VOQPolyRidgeValleyOperator::CreateInstance(mesh.get(), kTolerance));
    if (op->Run() != S_OK) state.SkipWithError("ridges and valleys failed");
    VOQPolyRidgeValleyOperator::Groups groups;
    op->GetRidges(groups, nullptr);
    ridges = groups.size();
    op->GetValleys(groups, nullptr);
    valleys = groups.size();
  }
  state.counters["ridge_edges"] = static_cast<double>(ridges);
  state.counters["valley_edges"] = static_cast<double>(valleys);
  memory.Report(state);
}
BENCHMARK(BM_RidgeValleyEdges)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// 1,000 drops from start points spread by a fixed sequence over the terrain, each in the
// triangle of the grid that holds it.
void BM_DropPaths(benchmark::State& state) {
  MeshPtr mesh = MakeMesh();
  const Heights& t = Input();
  const VOQPolyWatershedSegmentationData_t data = Segment(mesh.get());
  Memory memory;
  std::uint64_t seed = 12345;
  const auto next = [&seed] {
    std::uint64_t z = (seed += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<double>((z ^ (z >> 31)) >> 11) / 9007199254740992.0;
  };
  struct Start {
    VOQMathPoint q;
    int triangle;
  };
  std::vector<Start> starts;
  const int cells = static_cast<int>(t.w) - 1;
  for (int k = 0; k < 1000; ++k) {
    const double x = next() * cells, y = next() * (static_cast<int>(t.h) - 1);
    const int i = std::min(static_cast<int>(x), cells - 1), j = std::min(static_cast<int>(y), static_cast<int>(t.h) - 2);
    const int triangle = 2 * (i + j * cells) + ((y - j) <= (x - i) ? 1 : 2);
    starts.push_back({{x * kMillimetresPerMetre, y * kMillimetresPerMetre, 0.0}, triangle});
  }
  double prepareMs = 0.0;
  std::size_t segments = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    VOQIPolyMesh* dropMesh = nullptr;
    std::unique_ptr<VOQPolyDropPathOnTerrainOperator> op(
        VOQPolyDropPathOnTerrainOperator::CreateInstance(mesh.get(), kTolerance, data, dropMesh));
    if (op->InitFlowModel(0) != S_OK || op->InitFaceDirections() != S_OK) state.SkipWithError("preparation failed");
    prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    segments = 0;
    VOQPolyDropPath path;
    for (const Start& s : starts) {
      if (op->ComputeDropPath(s.q, s.triangle, 1, path) != S_OK) state.SkipWithError("a drop failed");
      segments += path.size();
    }
  }
  state.counters["paths"] = 1000;
  state.counters["segments"] = static_cast<double>(segments);
  state.counters["prepare_ms"] = prepareMs / static_cast<double>(state.iterations());
  memory.Report(state);
}
BENCHMARK(BM_DropPaths)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The ten largest merged basins by node count (vertices of the basin), largest first.
std::vector<std::pair<int, int>> TopBasins(const VOQPolyWatershedSegmentationData_t& merged) {
  std::map<int, int> nodes;
  for (std::size_t v = 1; v < merged.vertexBasins.size(); ++v) ++nodes[merged.vertexBasins[v]];
  std::vector<std::pair<int, int>> sized;  // (count, id)
  for (const auto& [id, n] : nodes)
    if (id) sized.emplace_back(n, id);
  std::sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  if (sized.size() > 10) sized.resize(10);
  return sized;
}

bool WriteTif(const std::string& path) {
  const Heights& t = Input();
  GDALAllRegister();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GTiff");
  if (!driver) return false;
  GDALDataset* ds = driver->Create(path.c_str(), static_cast<int>(t.w), static_cast<int>(t.h), 1, GDT_Float64, nullptr);
  if (!ds) return false;
  // Cell centres on the nodes: column i at x = i, row r at y = h - 1 - r.
  double gt[6] = {-0.5, 1.0, 0.0, static_cast<double>(t.h) - 0.5, 0.0, -1.0};
  ds->SetGeoTransform(gt);
  std::vector<double> row(t.w);
  bool ok = true;
  for (std::uint32_t r = 0; r < t.h && ok; ++r) {
    const std::uint32_t j = t.h - 1 - r;
    std::copy_n(t.z.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(j) * t.w), t.w, row.begin());
    ok = ds->GetRasterBand(1)->RasterIO(GF_Write, 0, static_cast<int>(r), static_cast<int>(t.w), 1, row.data(),
                                         static_cast<int>(t.w), 1, GDT_Float64, 0, 0) == CE_None;
  }
  GDALClose(ds);
  return ok;
}

int Compare(int thresholdIndex, const std::string& raster) {
  const Heights& t = Input();
  GDALAllRegister();
  GDALDataset* ds = static_cast<GDALDataset*>(GDALOpen(raster.c_str(), GA_ReadOnly));
  if (!ds || ds->GetRasterXSize() != static_cast<int>(t.w) || ds->GetRasterYSize() != static_cast<int>(t.h)) {
    std::cerr << "cannot read " << raster << " as a " << t.w << " x " << t.h << " raster\n";
    return 2;
  }
  std::vector<std::int64_t> cells(static_cast<std::size_t>(t.w) * t.h);
  int hasNoData = 0;
  const double noData = ds->GetRasterBand(1)->GetNoDataValue(&hasNoData);
  std::vector<double> row(t.w);
  for (std::uint32_t r = 0; r < t.h; ++r) {
    if (ds->GetRasterBand(1)->RasterIO(GF_Read, 0, static_cast<int>(r), static_cast<int>(t.w), 1, row.data(),
                                       static_cast<int>(t.w), 1, GDT_Float64, 0, 0) != CE_None)
      return 2;
    const std::uint32_t j = t.h - 1 - r;
    for (std::uint32_t i = 0; i < t.w; ++i)
      cells[static_cast<std::size_t>(j) * t.w + i] =
          hasNoData && row[i] == noData ? -1 : static_cast<std::int64_t>(row[i]);
  }
  GDALClose(ds);
  MeshPtr mesh = MakeMesh();
  const VOQPolyWatershedSegmentationData_t merged = Merge(mesh.get(), Segment(mesh.get()), kThresholds[thresholdIndex]);
  for (const auto& [count, id] : TopBasins(merged)) {
    std::map<std::int64_t, int> overlap;
    for (std::size_t v = 1; v < merged.vertexBasins.size(); ++v)
      if (merged.vertexBasins[v] == id) ++overlap[cells[v - 1]];
    std::int64_t best = -1;
    int bestCount = 0;
    for (const auto& [basin, n] : overlap)
      if (basin >= 0 && n > bestCount) {
        best = basin;
        bestCount = n;
      }
    std::printf("{\"threshold_m\": %g, \"basin\": %d, \"nodes\": %d, \"peer_basin\": %lld, \"share\": %.4f}\n",
                kThresholds[thresholdIndex], id, count, static_cast<long long>(best),
                static_cast<double>(bestCount) / count);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  std::string writeTif, compare;
  int topBasins = -1;
  bool listThresholds = false;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--heights=", 0) == 0)
      g_heights = a.substr(10);
    else if (a.rfind("--write-tif=", 0) == 0)
      writeTif = a.substr(12);
    else if (a == "--list-thresholds")
      listThresholds = true;
    else if (a.rfind("--top-basins=", 0) == 0)
      topBasins = std::stoi(a.substr(13));
    else if (a.rfind("--compare=", 0) == 0)
      compare = a.substr(10);
    else
      rest.push_back(argv[i]);
  }
  if (listThresholds) {
    for (double t : kThresholds) std::printf("%g\n", t);
    return 0;
  }
  if (g_heights.empty()) {
    std::cerr << "--heights=FILE is required (VOQGreedyTinBuilderBench --write-heights writes it)\n";
    return 2;
  }
  if (!writeTif.empty()) return WriteTif(writeTif) ? 0 : 2;
  if (topBasins >= 0) {
    MeshPtr mesh = MakeMesh();
    const auto top = TopBasins(Merge(mesh.get(), Segment(mesh.get()), kThresholds[topBasins]));
    std::printf("%d\n", top.empty() ? 0 : top.back().first);
    return 0;
  }
  if (!compare.empty()) {
    const std::size_t comma = compare.find(',');
    if (comma == std::string::npos) return 2;
    return Compare(std::stoi(compare.substr(0, comma)), compare.substr(comma + 1));
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  if (benchmark::ReportUnrecognizedArguments(n, rest.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
