// Refinement of a terrain mesh with survey points: 100,000 points into a 200,000-triangle
// terrain, one core, in a Release build.
// Target: at most twice the time of CGAL's bulk Delaunay insertion of the same points (spatially
// sorted by CGAL) into a Delaunay triangulation of the same terrain's vertices, measured in the
// same run (BM_CgalBulkInsertion*). The reference's triangulation of the terrain is built and
// copied outside the timing: only the insertion counts, while ours counts its whole run
// (adjacency and location grid included, see BM_PrepareOnly).

#include <benchmark/benchmark.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Projection_traits_xy_3.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "VOQMeshEnricher.h"

namespace {
using P = VOQMeshEnricher::Point;

constexpr int kCols = 400, kRows = 250;  // 400 x 250 cells, two triangles each: 200,000 triangles
constexpr double kStep = 1000.0;         // 1 m cells, in mm
constexpr int kPoints = 100000;

double ground(double x, double y) {
  return 50000.0 + 8000.0 * std::sin(x / 37000.0) * std::cos(y / 23000.0) + 0.02 * x;
}

const VOQEditableMesh& terrain() {
  static const VOQEditableMesh mesh = [] {
    VOQEditableMesh m;
    for (int j = 0; j <= kRows; ++j)
      for (int i = 0; i <= kCols; ++i) m.vertices.push_back({i * kStep, j * kStep, ground(i * kStep, j * kStep)});
    const auto id = [](int i, int j) { return j * (kCols + 1) + i; };
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        m.triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
        m.triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
      }
    return m;
  }();
  return mesh;
}

// Survey points spread at random over the terrain, 0.2 m above or below it at most.
const std::vector<P>& survey() {
  static const std::vector<P> points = [] {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> ux(0.0, kCols * kStep), uy(0.0, kRows * kStep), dz(-200.0, 200.0);
    std::vector<P> pts(kPoints);
    for (P& p : pts) {
      p[0] = ux(rng);
      p[1] = uy(rng);
      p[2] = ground(p[0], p[1]) + dz(rng);
    }
    return pts;
  }();
  return points;
}

// The same points in the order a surveyor walks them: row by row, back and forth.
const std::vector<P>& surveyInRows() {
  static const std::vector<P> points = [] {
    std::vector<P> pts = survey();
    std::sort(pts.begin(), pts.end(), [](const P& a, const P& b) {
      const int ra = static_cast<int>(a[1] / (10 * kStep)), rb = static_cast<int>(b[1] / (10 * kStep));
      if (ra != rb) return ra < rb;
      return (ra % 2 == 0) ? a[0] < b[0] : a[0] > b[0];
    });
    return pts;
  }();
  return points;
}

void run(benchmark::State& state, const std::vector<P>& cloud, VOQMeshEnricher::Options options) {
  const VOQEditableMesh& mesh = terrain();
  const VOQMeshEnricher enricher(std::move(options));
  std::size_t inserted = 0, triangles = 0;
  for (auto _ : state) {
    const auto r = enricher.run(mesh, cloud);
    inserted = r.inserted;
    triangles = r.mesh.triangles.size();
    benchmark::DoNotOptimize(r.mesh.triangles.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cloud.size()));
  state.counters["inserted"] = static_cast<double>(inserted);
  state.counters["triangles"] = static_cast<double>(triangles);
}

void BM_EnrichRandomOrder(benchmark::State& state) { run(state, survey(), {}); }

void BM_EnrichSurveyOrder(benchmark::State& state) { run(state, surveyInRows(), {}); }

void BM_EnrichNormalProjectionWithThreshold(benchmark::State& state) {
  VOQMeshEnricher::Options o;
  o.projection = VOQMeshEnricher::Projection::Normal;
  o.threshold = 150.0;
  run(state, survey(), o);
}

// The same points into a seed of two triangles over the same area: the mesh grows 50,000-fold
// and the location grid is rebuilt as it does.
void BM_EnrichCoarseSeed(benchmark::State& state) {
  static const VOQEditableMesh seed = [] {
    VOQEditableMesh m;
    const double w = kCols * kStep, h = kRows * kStep;
    m.vertices = {{0, 0, ground(0, 0)}, {w, 0, ground(w, 0)}, {w, h, ground(w, h)}, {0, h, ground(0, h)}};
    m.triangles = {{0, 1, 2}, {0, 2, 3}};
    return m;
  }();
  const VOQMeshEnricher enricher;
  std::size_t inserted = 0;
  for (auto _ : state) {
    const auto r = enricher.run(seed, survey());
    inserted = r.inserted;
    benchmark::DoNotOptimize(r.mesh.triangles.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(survey().size()));
  state.counters["inserted"] = static_cast<double>(inserted);
}

// The reference: CGAL's Delaunay triangulation in plan (the points keep their heights), the
// terrain's vertices inserted beforehand, then the survey inserted as one range, which CGAL
// sorts along a Hilbert curve before inserting. Each iteration inserts into a fresh copy.
using CgalKernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalTriangulation = CGAL::Delaunay_triangulation_2<CGAL::Projection_traits_xy_3<CgalKernel>>;

void cgalBulkInsertion(benchmark::State& state, const std::vector<P>& cloud) {
  static const CgalTriangulation base = [] {
    std::vector<CgalKernel::Point_3> vertices;
    for (const P& v : terrain().vertices) vertices.emplace_back(v[0], v[1], v[2]);
    return CgalTriangulation(vertices.begin(), vertices.end());
  }();
  std::vector<CgalKernel::Point_3> points;
  points.reserve(cloud.size());
  for (const P& p : cloud) points.emplace_back(p[0], p[1], p[2]);
  std::size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CgalTriangulation dt = base;
    state.ResumeTiming();
    dt.insert(points.begin(), points.end());
    faces = dt.number_of_faces();
    benchmark::DoNotOptimize(faces);
    state.PauseTiming();
    dt.clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cloud.size()));
  state.counters["triangles"] = static_cast<double>(faces);
}

void BM_CgalBulkInsertionRandomOrder(benchmark::State& state) { cgalBulkInsertion(state, survey()); }
void BM_CgalBulkInsertionSurveyOrder(benchmark::State& state) { cgalBulkInsertion(state, surveyInRows()); }

// The fixed part of a run: adjacency, location grid and vertex grid, no point.
void BM_PrepareOnly(benchmark::State& state) {
  static const std::vector<P> none;
  run(state, none, {});
}
}  // namespace

BENCHMARK(BM_EnrichRandomOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalBulkInsertionRandomOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnrichSurveyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalBulkInsertionSurveyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnrichNormalProjectionWithThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnrichCoarseSeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
