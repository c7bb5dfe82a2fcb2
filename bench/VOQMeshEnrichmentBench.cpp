// Refinement of a terrain mesh with survey points: 100,000 points into a 200,000-triangle
// terrain, one core, in a Release build.
// Target: at most twice the time of CGAL's bulk Delaunay insertion of the same points (spatially
// sorted by CGAL) into a Delaunay triangulation of the same terrain's vertices, measured in the
// same run (BM_CgalBulkInsertion*). The reference's triangulation of the terrain is built and
// copied outside the timing: only the insertion counts, while ours counts its whole run
// (adjacency and location grid included, see BM_PrepareOnly).
//
// --print-hashes runs the four enrichment cases once and a set of small degenerate runs
// (grids whose quadrilaterals are all cocircular, points exactly on vertices and edges,
// collinear and repeated points, holes, a notch, clockwise and constrained meshes, both
// projections), prints a hash of each run's whole result (mesh, constrained edges, every
// point's outcome, vertex and distance bits), then exits: a change to the enrichment that
// must leave its output as it was shows the same lines before and after.
//
// --print-geometry runs the same cases and prints two hashes of each: the result as geometry,
// numbering aside (the vertices' positions, the triangles as their corners' positions, the
// constrained edges as their ends' positions, each point's outcome and the position of its
// vertex), then the points' distances: a change that only renumbers the result, or takes a
// point on an edge or a vertex in another of the triangles holding it, keeps the first.

#include <benchmark/benchmark.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Projection_traits_xy_3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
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

// FNV-1a over the bytes of the whole result.
struct Hash {
  std::uint64_t h = 1469598103934665603ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < n; ++k) h = (h ^ b[k]) * 1099511628211ull;
  }
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

std::uint64_t hashOf(const VOQEditableMesh& mesh, const std::vector<P>& cloud, const VOQMeshEnricher::Options& o) {
  Hash h;
  try {
    const auto r = VOQMeshEnricher(o).run(mesh, cloud);
    for (const P& v : r.mesh.vertices) h.add(v);
    for (const auto& t : r.mesh.triangles) h.add(t);
    for (const auto& e : r.mesh.constrainedEdges) h.add(e);
    for (const auto& p : r.points) {
      h.add(p.vertex);
      h.add(static_cast<int>(p.outcome));
      h.add(p.existingVertex);
      std::uint64_t d;
      std::memcpy(&d, &p.distance, sizeof d);
      h.add(d);
    }
    for (const int v : r.oldVertexIndex) h.add(v);
    h.add(r.inserted);
    h.add(r.interrupted);
  } catch (const std::invalid_argument& e) {
    h.bytes(e.what(), std::strlen(e.what()));
  }
  return h.h;
}

// The result as geometry, numbering aside, then the points' distances (see --print-geometry).
std::pair<std::uint64_t, std::uint64_t> geometryOf(const VOQEditableMesh& mesh, const std::vector<P>& cloud,
                                                   const VOQMeshEnricher::Options& o) {
  Hash h, distances;
  try {
    const auto r = VOQMeshEnricher(o).run(mesh, cloud);
    const std::vector<P>& at = r.mesh.vertices;
    std::vector<P> vertices = at;
    std::sort(vertices.begin(), vertices.end());
    for (const P& v : vertices) h.add(v);
    // Each triangle from its lowest corner on, keeping its turning sense.
    std::vector<std::array<P, 3>> triangles;
    for (const auto& t : r.mesh.triangles) {
      std::array<P, 3> c{at[t[0]], at[t[1]], at[t[2]]};
      std::rotate(c.begin(), std::min_element(c.begin(), c.end()), c.end());
      triangles.push_back(c);
    }
    std::sort(triangles.begin(), triangles.end());
    for (const auto& t : triangles) h.add(t);
    std::vector<std::array<P, 2>> edges;
    for (const auto& e : r.mesh.constrainedEdges) {
      const auto [low, high] = std::minmax(at[e[0]], at[e[1]]);
      edges.push_back({low, high});
    }
    std::sort(edges.begin(), edges.end());
    for (const auto& e : edges) h.add(e);
    for (const auto& p : r.points) {
      h.add(static_cast<int>(p.outcome));
      if (p.vertex >= 0) h.add(at[p.vertex]);
      if (p.existingVertex >= 0) h.add(at[p.existingVertex]);
      std::uint64_t d;
      std::memcpy(&d, &p.distance, sizeof d);
      distances.add(d);
    }
    h.add(r.inserted);
    h.add(r.interrupted);
  } catch (const std::invalid_argument& e) {
    h.bytes(e.what(), std::strlen(e.what()));
  }
  return {h.h, distances.h};
}

// An n x n grid of side s (mm) on a tilted plane, two triangles per cell split along alternate
// diagonals when `alternate`; `skip` leaves out the cells it answers true for.
template <class Skip>
VOQEditableMesh smallGrid(int n, double s, bool alternate, Skip skip) {
  VOQEditableMesh m;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) m.vertices.push_back({i * s, j * s, 10.0 + 0.05 * i * s - 0.02 * j * s});
  const auto id = [n](int i, int j) { return j * (n + 1) + i; };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      if (skip(i, j)) continue;
      if (alternate && (i + j) % 2) {
        m.triangles.push_back({id(i, j), id(i + 1, j), id(i, j + 1)});
        m.triangles.push_back({id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)});
      } else {
        m.triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
        m.triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
      }
    }
  return m;
}

// Prints a line per case: its name and what `print` makes of its run.
template <class Print>
void printRuns(Print print) {
  print("random", terrain(), survey(), {});
  print("survey", terrain(), surveyInRows(), {});
  VOQMeshEnricher::Options normal;
  normal.projection = VOQMeshEnricher::Projection::Normal;
  normal.threshold = 150.0;
  print("normal", terrain(), survey(), normal);
  {
    VOQEditableMesh seed;
    const double w = kCols * kStep, h = kRows * kStep;
    seed.vertices = {{0, 0, ground(0, 0)}, {w, 0, ground(w, 0)}, {w, h, ground(w, h)}, {0, h, ground(0, h)}};
    seed.triangles = {{0, 1, 2}, {0, 2, 3}};
    print("coarse", seed, survey(), {});
  }

  // Degenerate runs: 80 x 80 mm meshes.
  const auto none = [](int, int) { return false; };
  std::vector<std::pair<std::string, VOQEditableMesh>> meshes;
  meshes.emplace_back("grid", smallGrid(8, 10.0, false, none));
  {
    VOQEditableMesh m = smallGrid(8, 10.0, true, none);
    for (auto& t : m.triangles) std::swap(t[1], t[2]);
    meshes.emplace_back("clockwise", std::move(m));
  }
  meshes.emplace_back("holes", smallGrid(8, 10.0, false, [](int i, int j) {
                        return (i >= 3 && i <= 4 && j >= 3 && j <= 4) || (i == 7 && j >= 2 && j <= 5);
                      }));
  {
    VOQEditableMesh m;
    m.vertices = {{0, 0, 10}, {80, 0, 14}, {80, 80, 12.4}, {0, 80, 8.4}};
    m.triangles = {{0, 1, 2}, {0, 2, 3}};
    meshes.emplace_back("coarse", std::move(m));
  }
  {
    VOQEditableMesh m = smallGrid(8, 10.0, false, none);
    for (int k = 0; k < 8; ++k) m.constrainedEdges.push_back({k * 9 + k, (k + 1) * 9 + k + 1});
    for (int k = 0; k < 8; ++k) m.constrainedEdges.push_back({4 * 9 + k, 4 * 9 + k + 1});
    meshes.emplace_back("constrained", std::move(m));
  }
  {
    VOQEditableMesh m = smallGrid(8, 10.0, true, none);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> d(-3.0, 3.0);
    for (int j = 1; j < 8; ++j)
      for (int i = 1; i < 8; ++i) {
        P& v = m.vertices[j * 9 + i];
        v[0] += d(rng);
        v[1] += d(rng);
      }
    meshes.emplace_back("jittered", std::move(m));
  }
  meshes.emplace_back("fine", smallGrid(32, 2.5, true, [](int i, int j) { return i >= 12 && i < 15 && j >= 4; }));

  std::vector<std::pair<std::string, std::vector<P>>> clouds;
  const auto z = [](double x, double y) { return 10.0 + 0.05 * x - 0.02 * y + 0.3 * std::sin(x + 2 * y); };
  {
    // Every vertex, edge midpoint and cell centre of the grid, and the outer ring beyond it.
    std::vector<P> c;
    for (int j = -1; j <= 17; ++j)
      for (int i = -1; i <= 17; ++i) c.push_back({i * 5.0, j * 5.0, z(i * 5.0, j * 5.0)});
    clouds.emplace_back("lattice", std::move(c));
  }
  {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-5.0, 85.0);
    std::vector<P> c(600);
    for (P& p : c) {
      p[0] = u(rng);
      p[1] = u(rng);
      p[2] = z(p[0], p[1]);
    }
    clouds.emplace_back("random", std::move(c));
  }
  {
    // Along lines: later points fall on the edges the earlier ones made.
    std::vector<P> c;
    for (int k = 0; k <= 160; ++k) {
      const double t = k * 0.5;
      c.push_back({t, 0.5 * t + 10.0, z(t, 0.5 * t + 10.0)});
      c.push_back({t, t, z(t, t)});
      c.push_back({40.0, t, z(40.0, t)});
    }
    clouds.emplace_back("lines", std::move(c));
  }
  {
    // Repeats, near repeats within and beyond the tolerance, and a point that is not finite.
    std::vector<P> c;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(0.0, 80.0), e(-2e-3, 2e-3);
    for (int k = 0; k < 120; ++k) {
      const double x = u(rng), y = u(rng);
      c.push_back({x, y, z(x, y)});
      c.push_back({x, y, z(x, y) + 1.0});
      c.push_back({x + e(rng), y + e(rng), z(x, y)});
    }
    c.push_back({NAN, 1.0, 1.0});
    c.push_back({10.0, 10.0, INFINITY});
    clouds.emplace_back("repeats", std::move(c));
  }
  {
    // Cocircular points on circles about cell corners, and a finer lattice (thirds of a cell).
    std::vector<P> c;
    for (int r = 1; r <= 3; ++r)
      for (int k = 0; k < 8; ++k) {
        static const double dx[] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[] = {0, 1, 1, 1, 0, -1, -1, -1};
        const double x = 40.0 + 3.0 * r * dx[k], y = 40.0 + 3.0 * r * dy[k];
        c.push_back({x, y, z(x, y)});
      }
    for (int j = 0; j <= 24; ++j)
      for (int i = 0; i <= 24; ++i) c.push_back({i * 10.0 / 3.0, j * 10.0 / 3.0, z(i * 10.0 / 3.0, j * 10.0 / 3.0)});
    clouds.emplace_back("cocircular", std::move(c));
  }
  {
    // Points on a lattice a quarter of a cell apart, in random order: long walks that end on
    // vertices and edges.
    std::vector<P> c;
    for (int j = -1; j <= 33; ++j)
      for (int i = -1; i <= 33; ++i) c.push_back({i * 2.5, j * 2.5, z(i * 2.5, j * 2.5)});
    std::shuffle(c.begin(), c.end(), std::mt19937(17));
    clouds.emplace_back("shuffled", std::move(c));
  }

  std::vector<std::pair<std::string, VOQMeshEnricher::Options>> options(3);
  options[0].first = "direction";
  options[1].first = "normal";
  options[1].second.projection = VOQMeshEnricher::Projection::Normal;
  options[1].second.threshold = 0.2;
  options[2].first = "oblique";
  options[2].second.direction = {0.1, -0.2, 1.0};
  options[2].second.tolerance = 0.0;
  for (const auto& [meshName, mesh] : meshes)
    for (const auto& [cloudName, cloud] : clouds)
      for (const auto& [optionName, o] : options)
        for (const bool reversed : {false, true}) {
          std::vector<P> c = cloud;
          if (reversed) std::reverse(c.begin(), c.end());
          print(meshName + "/" + cloudName + "/" + optionName + (reversed ? "/reversed" : "/forward"), mesh, c, o);
        }
}
}  // namespace

BENCHMARK(BM_EnrichRandomOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalBulkInsertionRandomOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnrichSurveyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalBulkInsertionSurveyOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnrichNormalProjectionWithThreshold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnrichCoarseSeed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  using Options = VOQMeshEnricher::Options;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--print-hashes") {
      printRuns([](const std::string& name, const VOQEditableMesh& mesh, const std::vector<P>& cloud, const Options& o) {
        std::printf("%s %016llx\n", name.c_str(), static_cast<unsigned long long>(hashOf(mesh, cloud, o)));
      });
      return 0;
    }
    if (std::string(argv[i]) == "--print-geometry") {
      printRuns([](const std::string& name, const VOQEditableMesh& mesh, const std::vector<P>& cloud, const Options& o) {
        const auto [geometry, distances] = geometryOf(mesh, cloud, o);
        std::printf("%s %016llx %016llx\n", name.c_str(), static_cast<unsigned long long>(geometry),
                    static_cast<unsigned long long>(distances));
      });
      return 0;
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
