// The classification of terrain samples by working zone (VOQSttZoneClassifier) over a
// 1025 x 1025 grid of 1 m spacing (model millimetres, around a UTM origin): 10,000 square
// zones of 10 m tiling it, and one wavy zone of 100,000 vertices over most of it; the time
// includes building the index. Beside them, for the ratio, the zone-by-zone PointInBody loop
// that the terrain-surface operator used before, on 100 of the squares (all 10,000 take
// hours) and on the zone of 100,000 vertices, over every 8th row and column of the grid
// (16,641 samples: the whole grid takes hours); compare samples_per_s.
//
// Counters: held (samples in a zone), samples_per_s.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "VOQBody.h"
#include "VOQCivilTopoServices.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQSttZoneClassifier.h"

namespace {

constexpr int kSide = 1025;
constexpr double kSpacing = 1000.0;  // mm
constexpr double kX0 = 500000.0e3, kY0 = 5000000.0e3;

using Polygon = std::vector<std::array<double, 2>>;

// A vertical prism over a star-shaped counter-clockwise polygon (caps fanned from `centre`).
VOQBody* Extrude(VOQGeoFactory* factory, const Polygon& p, double z0, double z1, std::array<double, 2> centre) {
  VOQBody* body = VOQBody::Create(factory);
  const int n = static_cast<int>(p.size());
  for (double z : {z0, z1}) {
    for (const auto& q : p) body->AddVertex({q[0], q[1], z});
    body->AddVertex({centre[0], centre[1], z});
  }
  const auto bottom = [](int k) { return k + 1; };
  const auto top = [n](int k) { return n + 1 + k + 1; };
  std::vector<int> shell;
  for (int k = 0; k < n; ++k) {
    const int next = (k + 1) % n;
    shell.push_back(body->AddTriangle(top(n), top(k), top(next)));
    shell.push_back(body->AddTriangle(bottom(n), bottom(next), bottom(k)));
    shell.push_back(body->AddTriangle(bottom(k), bottom(next), top(next)));
    shell.push_back(body->AddTriangle(bottom(k), top(next), top(k)));
  }
  body->AddShell(shell);
  return body;
}

struct Setup {
  VOQGeoFactoryProtected_var factory;
  std::vector<VOQBody*> squares, wavy;
  Setup() {
    factory.Attach(VOQGeoFactoryProtected::CreateFactory());
    // 100 x 100 squares of 10.24 m, edges between grid points and on them alike.
    const double side = kSpacing * (kSide - 1) / 100.0;
    for (int i = 0; i < 100; ++i)
      for (int j = 0; j < 100; ++j) {
        const double x = kX0 + i * side, y = kY0 + j * side;
        squares.push_back(Extrude(factory.get(), {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}}, -1e6,
                                  2e6, {x + side / 2, y + side / 2}));
      }
    Polygon p;
    const double cx = kX0 + 512 * kSpacing, cy = kY0 + 512 * kSpacing, r = 420 * kSpacing;
    for (int k = 0; k < 100000; ++k) {
      const double t = 2 * M_PI * k / 100000;
      const double radius = r * (1.0 + 0.15 * std::sin(9 * t) + 0.05 * std::sin(97 * t));
      p.push_back({cx + radius * std::cos(t), cy + radius * std::sin(t)});
    }
    wavy.push_back(Extrude(factory.get(), p, -1e6, 2e6, {cx, cy}));
  }
};

Setup& TheSetup() {
  static Setup setup;
  return setup;
}

double Height(int i, int j) { return 300e3 + 50e3 * std::sin(i / 90.0) * std::cos(j / 70.0); }

void Classify(benchmark::State& state, const std::vector<VOQBody*>& zones) {
  long held = 0;
  for (auto _ : state) {
    const VOQSttZoneClassifier classifier(zones);
    held = 0;
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i)
        held += classifier.Classify(kX0 + i * kSpacing, kY0 + j * kSpacing, Height(i, j)) >= 0 ? 1 : 0;
    benchmark::DoNotOptimize(held);
  }
  state.counters["held"] = static_cast<double>(held);
  state.counters["samples_per_s"] =
      benchmark::Counter(static_cast<double>(kSide) * kSide, benchmark::Counter::kIsIterationInvariantRate);
}

// The loop the operator ran before: every zone asked in order until one holds the sample;
// over every `step`-th row and column.
void ZoneByZone(benchmark::State& state, const std::vector<VOQBody*>& zones, int step) {
  long held = 0, samples = 0;
  for (auto _ : state) {
    held = samples = 0;
    for (int j = 0; j < kSide; j += step)
      for (int i = 0; i < kSide; i += step) {
        ++samples;
        const VOQMathPoint p(kX0 + i * kSpacing, kY0 + j * kSpacing, Height(i, j));
        for (VOQBody* zone : zones) {
          const int where = VOQCivilTopoServices::PointInBody(nullptr, nullptr, p, zone);
          if (where == VOQCivilTopoServices::PointInBodyInside || where == VOQCivilTopoServices::PointInBodyBoundary) {
            ++held;
            break;
          }
        }
      }
    benchmark::DoNotOptimize(held);
  }
  state.counters["held"] = static_cast<double>(held);
  state.counters["samples_per_s"] =
      benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Classifier_10000Zones(benchmark::State& state) { Classify(state, TheSetup().squares); }
void BM_Classifier_OneZoneOf100000Vertices(benchmark::State& state) { Classify(state, TheSetup().wavy); }
void BM_ZoneByZone_100Zones(benchmark::State& state) {
  const std::vector<VOQBody*>& all = TheSetup().squares;
  // The last 100 in order, so that most samples ask all of them.
  ZoneByZone(state, std::vector<VOQBody*>(all.end() - 100, all.end()), 8);
}
void BM_Classifier_100Zones(benchmark::State& state) {
  const std::vector<VOQBody*>& all = TheSetup().squares;
  Classify(state, std::vector<VOQBody*>(all.end() - 100, all.end()));
}
void BM_ZoneByZone_OneZoneOf100000Vertices(benchmark::State& state) { ZoneByZone(state, TheSetup().wavy, 8); }

BENCHMARK(BM_Classifier_10000Zones)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Classifier_OneZoneOf100000Vertices)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Classifier_100Zones)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ZoneByZone_100Zones)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ZoneByZone_OneZoneOf100000Vertices)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
