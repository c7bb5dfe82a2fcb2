// Refinement of a terrain feature with a survey cloud through the refine-terrain build:
// 100,000 survey points into a 200,000-triangle terrain (target: under 1 s on one core, in a
// Release build). The build runs as the host runs it, through the feature's update, so the
// time covers the reads of the feature, the duplicate filter, the enrichment, the result
// cell with its unused vertices dropped, the survey marks and the colours of the survey
// vertices.
//
// The module is loaded as the host loads it: libVOQLandShaper.so from the library folder of
// the build (beside bin/), or the path in VOQ_MODULE. Build the VOQLandShaper target too.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "VOQCivilFeatureServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldMeshEnrichment.h"
#include "VOQCldPolygonServices.h"
#include "VOQDocument.h"
#include "VOQFeatureCatalog.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQITrnRefineTerrain.h"
#include "VOQIZvrParmFactory.h"

namespace {
constexpr int kCols = 400, kRows = 250;  // 400 x 250 cells, two triangles each: 200,000 triangles
constexpr double kStep = 1000.0;         // 1 m cells, in mm
constexpr int kPoints = 100000;

double Ground(double x, double y) {
  return 50000.0 + 8000.0 * std::sin(x / 37000.0) * std::cos(y / 23000.0) + 0.02 * x;
}

// The input features of the benchmark hold nothing but their result body.
using C = VOQFeatureCatalog;
constexpr C::Attribute kNone[] = {{"Unused", tk_integer, C::Unset()}};
const C::Type kTypes[] = {{"RefineBenchInput", "VOQSpecObject", kNone, 1}};
const C::Registration registration{"RefineTerrainBench.feat", kTypes, 1};

void* LoadModule() {
  static void* handle = [] {
    std::string path;
    if (const char* given = std::getenv("VOQ_MODULE")) {
      path = given;
    } else {
      char exe[4096];
      const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
      if (n <= 0) return static_cast<void*>(nullptr);
      exe[n] = '\0';
      path = std::string(exe);
      path = path.substr(0, path.rfind('/')) + "/../lib/libVOQLandShaper.so";
    }
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }();
  return handle;
}

// A document with the terrain mesh and one cloud of survey points (or the points split in
// two clouds), and a refine-terrain feature over them.
class Scene {
 public:
  explicit Scene(int clouds) {
    document_ = VOQDocument::Create();
    factory_.Attach(VOQGeoFactoryProtected::CreateFactory());
    document_->SetGeometricFactory(factory_.get());

    VOQCldBody* terrain = factory_->CreateCldBody();
    VOQCldPolygon* mesh = factory_->CreateCldPolygon(terrain);
    for (int j = 0; j <= kRows; ++j)
      for (int i = 0; i <= kCols; ++i) mesh->AddVertex({i * kStep, j * kStep, Ground(i * kStep, j * kStep)});
    const auto id = [](int i, int j) { return j * (kCols + 1) + i + 1; };
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        mesh->AddTriangle(id(i, j), id(i + 1, j), id(i + 1, j + 1));
        mesh->AddTriangle(id(i, j), id(i + 1, j + 1), id(i, j + 1));
      }
    mesh->Complete();
    terrain->AddCell(mesh);
    terrain->Complete();

    // Survey points spread at random over the terrain, 0.2 m above or below it at most.
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> ux(0.0, kCols * kStep), uy(0.0, kRows * kStep), dz(-200.0, 200.0);
    std::vector<VOQCldBody*> bodies;
    std::vector<VOQCldCloud*> cells;
    for (int c = 0; c < clouds; ++c) {
      bodies.push_back(factory_->CreateCldBody());
      cells.push_back(factory_->CreateCldCloud(bodies.back()));
    }
    for (int k = 0; k < kPoints; ++k) {
      const double x = ux(rng), y = uy(rng);
      cells[static_cast<std::size_t>(k % clouds)]->AddPoint(x, y, Ground(x, y) + dz(rng));
    }

    VOQFeatContainer* container = document_->GetFeatContainer();
    refine_ = VOQCivilFeatureServices::InstanciateFeature(container, "TrnRefineTerrain", "VeltrixPhase2.feat");
    VOQITrnRefineTerrain_var refine(refine_);
    if (!refine) return;
    refine->SetMesh(Holding(terrain));
    for (int c = 0; c < clouds; ++c) {
      cells[static_cast<std::size_t>(c)]->Complete();
      bodies[static_cast<std::size_t>(c)]->AddCell(cells[static_cast<std::size_t>(c)]);
      bodies[static_cast<std::size_t>(c)]->Complete();
      refine->AddCloud(Holding(bodies[static_cast<std::size_t>(c)]));
      refine->SetCloudColor(static_cast<unsigned char>(40 * c), 200, 30, 255, c + 1);
    }
    VOQIZvrParmFactory_var parms(container);
    refine->SetThresholdParm(parms->CreateLength("Threshold", 0.150));
    refine->SetThresholdActivity(1);
    refine->SetSurvey(1);
    refine->SetNormal(1);
  }
  ~Scene() {
    refine_ = nullptr;
    document_->Release();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool Ready() const { return static_cast<bool>(VOQITrnRefineTerrain_var(refine_)); }

  // One build; the result leaves the factory afterwards, so builds do not pile up.
  VOQCldBody* Build() { return refine_->Update(), VOQCldGenServices::GetCldBody(refine_); }
  void Drop() {
    VOQCldBody* body = VOQCldGenServices::GetCldBody(refine_);
    refine_->SetResult(nullptr);
    if (body) factory_->Remove(body);
  }
  VOQCldBody* Terrain() const { return VOQCldGenServices::GetCldBody(mesh_); }

 private:
  VOQISpecObject_var Holding(VOQCldBody* body) {
    VOQISpecObject_var feature = VOQCivilFeatureServices::InstanciateFeature(
        document_->GetFeatContainer(), "RefineBenchInput", "RefineTerrainBench.feat");
    feature->SetResult(body);
    if (!mesh_) mesh_ = feature;
    return feature;
  }

  VOQDocument* document_ = nullptr;
  VOQGeoFactoryProtected_var factory_;
  VOQISpecObject_var refine_, mesh_;
};

void RunBuild(benchmark::State& state, int clouds) {
  if (!LoadModule()) {
    state.SkipWithError("the module could not be loaded (build VOQLandShaper, or set VOQ_MODULE)");
    return;
  }
  Scene scene(clouds);
  if (!scene.Ready()) {
    state.SkipWithError("the module does not extend the refine-terrain feature");
    return;
  }
  int vertices = 0, triangles = 0;
  for (auto _ : state) {
    VOQCldBody* body = scene.Build();
    state.PauseTiming();
    VOQListPtrVOQCldCell cells;
    if (!body || FAILED(body->GetAllCells(cells, VOQCldPolygon::TypeCode, 1)) || cells.Size() != 1) {
      state.SkipWithError("the build gave no mesh");
      break;
    }
    auto* polygon = static_cast<VOQCldPolygon*>(cells[1]);
    vertices = polygon->GetNbPoints(1);
    triangles = polygon->GetNbTriangles(1);
    scene.Drop();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["vertices"] = vertices;
  state.counters["triangles"] = triangles;
}

// The whole build, one survey cloud of 100,000 points.
void BM_RefineTerrainBuild(benchmark::State& state) { RunBuild(state, 1); }

// The same points in two clouds: the build merges them into a work body first.
void BM_RefineTerrainBuildTwoClouds(benchmark::State& state) { RunBuild(state, 2); }

// The operator alone on the same data: seed and cloud made from the cells, and the
// enrichment handed over in the host's arrays.
void BM_MeshEnrichmentOperator(benchmark::State& state) {
  LoadModule();
  Scene scene(1);
  VOQCldBody* terrain = scene.Terrain();
  VOQListPtrVOQCldCell cells;
  terrain->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
  auto* polygon = static_cast<VOQCldPolygon*>(cells[1]);
  VOQCldBody* survey = nullptr;
  {
    VOQGeoFactory* factory = terrain->GetFactory();
    VOQListPtrVOQGeometry bodies;
    factory->GetGeometries(bodies);
    survey = dynamic_cast<VOQCldBody*>(bodies[2]);
  }
  int nbPoints = 0;
  for (auto _ : state) {
    VOQCldMeshEnrichment op;
    std::unique_ptr<VOQCldBasicMesh> seed(VOQCldPolygonServices::CreateBasicMesh(polygon));
    std::unique_ptr<VOQCldBasicCloud> cloud(VOQCldPolygonServices::CreateBasicCloud(survey));
    cloud->Prepare();
    op.Threshold = 150.0;
    op.SetPolygonSeed(seed.get());
    op.SetBodyToMerge(cloud.get());
    int nbTriangles = 0;
    float* xyz = nullptr;
    int* vertices = nullptr;
    op.GetResult(nbPoints, xyz, nbTriangles, vertices);
    delete[] xyz;
    delete[] vertices;
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  state.counters["vertices"] = nbPoints;
}
}  // namespace

BENCHMARK(BM_RefineTerrainBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RefineTerrainBuildTwoClouds)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_MeshEnrichmentOperator)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
