// Point-to-mesh distances on a terrain: 1,000,000 points against a 317 x 317 grid
// (199,712 triangles, 1 m spacing, noisy heights), one core.
// Target: at least 1,000,000 points per second and less than 1 GB of memory.
//
// Counters: items_per_second (points per second), build_s (construction of the query),
// query_MB (resident memory it takes, with what the allocator keeps of its build),
// bytes_per_triangle (the heap blocks the query holds once built, per triangle), peak_rss_MB (the process's peak resident memory so far,
// points and result arrays included), measured (points answered).
// Cases: points within 0.3 m of the relief (a survey against the terrain made from it: the
// terrain's own noise is 0.15 m) in random order; points within 2 m (two grid steps, a harder
// search) in random order, in scan order (row by row, as a scanner or a raster produces them),
// with a threshold of 0.5 m, orthogonal only; vertical line queries; and the construction
// alone on 1 and 8 threads (items: triangles indexed per second).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "VOQMeshDistanceQuery.h"
#include "VOQThreadPool.h"

namespace {

constexpr int kGrid = 317;           // vertices per side
constexpr double kSpacing = 1000.0;  // mm
constexpr std::size_t kPoints = 1000000;

double Height(double x, double y, std::mt19937_64& rng) {
  std::uniform_real_distribution<double> noise(-150.0, 150.0);
  return 20000.0 * std::sin(x / 40000.0) * std::cos(y / 55000.0) + noise(rng);
}

VOQTriangleSoup MakeTerrain() {
  std::mt19937_64 rng(7);
  VOQTriangleSoup soup;
  soup.vertices.reserve(kGrid * kGrid);
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const double x = i * kSpacing, y = j * kSpacing;
      soup.vertices.push_back({x, y, Height(x, y, rng)});
    }
  soup.triangles.reserve(2 * (kGrid - 1) * (kGrid - 1));
  for (int j = 0; j + 1 < kGrid; ++j)
    for (int i = 0; i + 1 < kGrid; ++i) {
      const int a = j * kGrid + i, b = a + 1, c = a + kGrid, d = c + 1;
      soup.triangles.push_back({a, b, d});
      soup.triangles.push_back({a, d, c});
    }
  return soup;
}

// Points over the terrain's extent, within `spread` (mm) above or below the smooth part of
// its relief.
std::vector<double> MakePoints(double spread, bool scanOrder) {
  std::mt19937_64 rng(11);
  const double extent = (kGrid - 1) * kSpacing;
  std::uniform_real_distribution<double> xy(0.0, extent);
  std::uniform_real_distribution<double> dz(-spread, spread);
  std::vector<std::array<double, 3>> pts(kPoints);
  for (auto& p : pts) {
    p[0] = xy(rng);
    p[1] = xy(rng);
    p[2] = 20000.0 * std::sin(p[0] / 40000.0) * std::cos(p[1] / 55000.0) + dz(rng);
  }
  if (scanOrder) {
    // Rows of 1 m, points ordered by x within a row.
    std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) {
      const long ra = static_cast<long>(a[1] / kSpacing), rb = static_cast<long>(b[1] / kSpacing);
      return ra != rb ? ra < rb : a[0] < b[0];
    });
  }
  std::vector<double> packed;
  packed.reserve(3 * kPoints);
  for (const auto& p : pts) packed.insert(packed.end(), p.begin(), p.end());
  return packed;
}

double PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentRssMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Bytes of heap blocks in use, small and mapped (glibc).
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

struct Fixture {
  VOQTriangleSoup terrain = MakeTerrain();
  double buildSeconds = 0;
  double queryMB = 0;  // resident memory taken by the query object
  double bytesPerTriangle = 0;
  std::unique_ptr<VOQMeshDistanceQuery> query;
  std::vector<double> survey = MakePoints(300.0, false);
  std::vector<double> randomOrder = MakePoints(2000.0, false);
  std::vector<double> scanOrder = MakePoints(2000.0, true);
  std::vector<double> distance = std::vector<double>(kPoints);
  std::vector<double> signedDistance = std::vector<double>(kPoints);
  std::vector<int> triangle = std::vector<int>(kPoints);

  Fixture() {
    const double before = CurrentRssMB(), heapBefore = HeapInUse();
    const auto t0 = std::chrono::steady_clock::now();
    query = std::make_unique<VOQMeshDistanceQuery>(terrain);
    buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    queryMB = CurrentRssMB() - before;
    bytesPerTriangle = (HeapInUse() - heapBefore) / static_cast<double>(terrain.triangles.size());
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void Report(benchmark::State& state, std::size_t measured) {
  Fixture& f = Shared();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kPoints));
  state.counters["build_s"] = f.buildSeconds;
  state.counters["query_MB"] = f.queryMB;
  state.counters["bytes_per_triangle"] = f.bytesPerTriangle;
  state.counters["peak_rss_MB"] = PeakRssMB();
  state.counters["measured"] = static_cast<double>(measured);
  state.counters["triangles"] = static_cast<double>(f.query->TriangleCount());
}

void RunNearest(benchmark::State& state, const std::vector<double>& points, VOQMeshDistanceQuery::Options options) {
  Fixture& f = Shared();
  VOQMeshDistanceQuery::BatchOutput out;
  out.distance = f.distance;
  out.signedDistance = f.signedDistance;
  out.triangle = f.triangle;
  std::size_t measured = 0;
  for (auto _ : state) {
    measured = f.query->NearestBatch(points, options, out);
    benchmark::DoNotOptimize(f.distance.data());
  }
  Report(state, measured);
}

void BM_Construction(benchmark::State& state) {
  Fixture& f = Shared();
  VOQThreadPool pool(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    VOQMeshDistanceQuery query(f.terrain, &pool);
    benchmark::DoNotOptimize(&query);
  }
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.terrain.triangles.size()));
}

void BM_NearestSurveyRandomOrder(benchmark::State& state) { RunNearest(state, Shared().survey, {}); }
void BM_NearestRandomOrder(benchmark::State& state) { RunNearest(state, Shared().randomOrder, {}); }
void BM_NearestScanOrder(benchmark::State& state) { RunNearest(state, Shared().scanOrder, {}); }

void BM_NearestThreshold500mm(benchmark::State& state) {
  VOQMeshDistanceQuery::Options o;
  o.threshold = 500.0;
  RunNearest(state, Shared().randomOrder, o);
}

void BM_NearestOrthogonalOnly(benchmark::State& state) {
  VOQMeshDistanceQuery::Options o;
  o.orthogonalOnly = true;
  RunNearest(state, Shared().randomOrder, o);
}

void BM_VerticalLineRandomOrder(benchmark::State& state) {
  Fixture& f = Shared();
  const std::vector<double> up{0.0, 0.0, 1.0};
  VOQMeshDistanceQuery::BatchOutput out;
  out.signedDistance = f.signedDistance;
  std::size_t measured = 0;
  for (auto _ : state) {
    measured = f.query->AlongLineBatch(f.randomOrder, up, {}, out);
    benchmark::DoNotOptimize(f.signedDistance.data());
  }
  Report(state, measured);
}

}  // namespace

BENCHMARK(BM_Construction)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NearestSurveyRandomOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NearestRandomOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NearestScanOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NearestThreshold500mm)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_NearestOrthogonalOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_VerticalLineRandomOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
