// The distance-analysis operator end to end: 1,000,000 survey points of a cloud body against
// a terrain mesh of 199,712 triangles (a 317 x 317 grid, 1 m spacing, noisy heights) held by
// a triangle-mesh cell, on 1 and on 8 threads (the benchmark's argument). Each iteration is one whole analysis: the lists given, the
// targets indexed, the points gathered, measured and written into the result cloud with its
// distances, the result handed over and removed again.
// Target: at least 1,000,000 points per second on one thread, 6,000,000 on 8, and less than
// 1 GB of memory.
//
// Counters: items_per_second (source points per second), peak_rss_MB (the process's peak
// resident memory so far), bytes_per_point (the peak resident memory during the case's runs
// above what the fixture held once made, per source point: the operator's own holders, the
// index included, the result it hands over, and what the allocator keeps of earlier runs),
// measured (points in the result), triangles, threads, digest (the low 32 bits of an FNV-1a
// hash of the first run's result: every bit of its points, their distances in order and the
// record's figures; read with --benchmark_format=json to compare builds).
// Cases: along the normals, signed (the plain analysis); orthogonal only and absolute (what a
// terrain surface asks of its deviation analysis); along the vertical; and the points given
// in survey order (row by row) instead of random order.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <random>
#include <vector>

#include "VOQCldCloud.h"
#include "VOQCldDistanceAttr.h"
#include "VOQCldTopDistAnalysisOper.h"
#include "VOQGeoFactoryProtected.h"

namespace {

constexpr int kGrid = 317;           // vertices per side
constexpr double kSpacing = 1000.0;  // mm
constexpr int kPoints = 1000000;

double Surface(double x, double y) { return 20000.0 * std::sin(x / 40000.0) * std::cos(y / 55000.0); }

VOQCldBody* MakeTerrain(VOQGeoFactoryProtected* factory) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> noise(-150.0, 150.0);
  std::vector<double> xyz;
  xyz.reserve(3 * kGrid * kGrid);
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const double x = i * kSpacing, y = j * kSpacing;
      xyz.insert(xyz.end(), {x, y, Surface(x, y) + noise(rng)});
    }
  std::vector<int> triangles;
  triangles.reserve(6 * (kGrid - 1) * (kGrid - 1));
  for (int j = 0; j + 1 < kGrid; ++j)
    for (int i = 0; i + 1 < kGrid; ++i) {
      const int a = j * kGrid + i + 1, b = a + 1, c = a + kGrid, d = c + 1;
      triangles.insert(triangles.end(), {a, b, d, a, d, c});
    }
  VOQCldBody* body = factory->CreateCldBody();
  VOQCldPolygon* polygon = factory->CreateCldPolygon(body);
  polygon->SetPointsAndTriangles(kGrid * kGrid, xyz.data(), static_cast<int>(triangles.size() / 3), triangles.data());
  polygon->Complete();
  body->AddCell(polygon);
  body->Complete();
  return body;
}

// Points over the terrain's extent, within 2 m above or below the smooth surface near it.
VOQCldBody* MakeSurvey(VOQGeoFactoryProtected* factory, bool surveyOrder) {
  std::mt19937_64 rng(11);
  const double extent = (kGrid - 1) * kSpacing;
  std::uniform_real_distribution<double> xy(0.0, extent);
  std::uniform_real_distribution<double> dz(-2000.0, 2000.0);
  std::vector<std::array<double, 3>> points(kPoints);
  for (auto& p : points) {
    p[0] = xy(rng);
    p[1] = xy(rng);
    p[2] = Surface(p[0], p[1]) + dz(rng);
  }
  if (surveyOrder) {
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) {
      const long ra = static_cast<long>(a[1] / kSpacing), rb = static_cast<long>(b[1] / kSpacing);
      return ra != rb ? ra < rb : a[0] < b[0];
    });
  }
  VOQCldBody* body = factory->CreateCldBody();
  VOQCldCloud* cloud = factory->CreateCldCloud(body);
  for (const auto& p : points) cloud->AddPoint(p[0], p[1], p[2]);
  cloud->Complete();
  body->AddCell(cloud);
  body->Complete();
  return body;
}

// FNV-1a over the bits of the result's points and distances, in order, and of its record.
std::uint64_t Digest(VOQCldBody* result, const VOQCldDistAnalysisRes& record) {
  std::uint64_t h = 1469598103934665603ull;
  const auto add = [&h](double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    for (int k = 0; k < 8; ++k) h = (h ^ ((bits >> (8 * k)) & 0xFF)) * 1099511628211ull;
  };
  for (double v : {double(record.GetNbPoints()), double(record.GetNbCandidates()), record.GetMinimum(),
                   record.GetMaximum(), record.GetMean(), record.GetStandardDeviation()})
    add(v);
  if (!result) return h;
  VOQListPtrVOQCldCell clouds;
  result->GetAllCells(clouds, VOQCldCloud::TypeCode, 1);
  for (VOQCldCell* cell : clouds) {
    auto* cloud = static_cast<VOQCldCloud*>(cell);
    auto* attribute = dynamic_cast<VOQCldDistanceAttr*>(cloud->GetAttribute(&VOQCldDistanceAttr::_UAID));
    for (int i = 1; i <= cloud->GetNbPoints(0); ++i) {
      double p[3], d = 0;
      cloud->GetPoint(i, p);
      if (attribute) attribute->GetDistance(i, d);
      for (double v : {p[0], p[1], p[2], d}) add(v);
    }
  }
  return h;
}

double PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"), 0 when unreadable.
double StatusKB(const char* key) {
  double kb = 0;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    const std::size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, key, n) == 0) kb = std::atof(line + n);
    std::fclose(f);
  }
  return kb;
}

// Starts the peak resident memory (VmHWM) again from the present resident memory.
void ResetPeak() {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

struct Fixture {
  VOQVar<VOQGeoFactoryProtected> factory;
  VOQCldBody* terrain = nullptr;
  VOQCldBody* random = nullptr;
  VOQCldBody* survey = nullptr;
  double residentKB = 0;  // once the fixture is made
  Fixture() {
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    terrain = MakeTerrain(factory);
    random = MakeSurvey(factory, false);
    survey = MakeSurvey(factory, true);
    residentKB = StatusKB("VmRSS:");
  }
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

struct Options {
  int normal = 1;
  int onlyOrtho = 0;
  int absolute = 0;
  bool surveyOrder = false;
};

void Run(benchmark::State& state, const Options& o) {
  Fixture& f = Shared();
  VOQCldBody* sources = o.surveyOrder ? f.survey : f.random;
  int measured = 0;
  std::uint64_t digest = 0;
  bool digested = false;
  ResetPeak();
  for (auto _ : state) {
    VOQCldTopDistAnalysisOper oper;
    oper.SetNormal(o.normal);
    if (!o.normal) oper.SetDirection(0, 0, 1);
    oper.SetOnlyOrtho(o.onlyOrtho);
    oper.SetAbsolute(o.absolute);
    oper.SetThreads(static_cast<std::size_t>(state.range(0)));
    oper.SetListSources(VOQListPtrVOQGeometry{sources});
    oper.SetListTargets(VOQListPtrVOQGeometry{f.terrain});
    if (FAILED(oper.Compute())) {
      state.SkipWithError("the computation failed");
      return;
    }
    VOQCldDistAnalysisRes record;
    VOQCldBody* result = oper.GetResult(record);
    measured = record.GetNbPoints();
    benchmark::DoNotOptimize(result);
    if (!digested) {
      state.PauseTiming();
      digest = Digest(result, record);
      digested = true;
      state.ResumeTiming();
    }
    if (result) f.factory->Remove(result);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
  state.counters["peak_rss_MB"] = PeakRssMB();
  state.counters["bytes_per_point"] = (StatusKB("VmHWM:") - f.residentKB) * 1024.0 / kPoints;
  state.counters["measured"] = measured;
  state.counters["triangles"] = 2.0 * (kGrid - 1) * (kGrid - 1);
  state.counters["threads"] = static_cast<double>(state.range(0));
  state.counters["digest"] = static_cast<double>(digest & 0xFFFFFFFFu);
}

void BM_AlongNormalsSigned(benchmark::State& state) { Run(state, {}); }
void BM_AlongNormalsSurveyOrder(benchmark::State& state) { Run(state, {1, 0, 0, true}); }
void BM_OrthogonalOnlyAbsolute(benchmark::State& state) { Run(state, {1, 1, 1, false}); }
void BM_AlongVertical(benchmark::State& state) { Run(state, {0, 0, 0, false}); }

}  // namespace

BENCHMARK(BM_AlongNormalsSigned)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_AlongNormalsSurveyOrder)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_OrthogonalOnlyAbsolute)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_AlongVertical)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
