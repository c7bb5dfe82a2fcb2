// The offscreen renderer drawing a draped terrain: a 1001 x 1001 fractal grid (2,000,000
// triangles, 1 m spacing, heights of six octaves of value noise) under a planar-mapped
// 4096 x 4096 RGB texture, seen from above in a parallel view into a 4096 x 4096 render
// target, sampled bilinearly; one core (the renderer runs on the caller's thread).
// Target: under 1 s per image and under 512 MB of memory.
//
// Each iteration is the host chain an offscreen image takes: render target, support, draw
// (clearing, rasterising, shading), export to a pixel image. Counters: draw_s (the draw
// alone), covered (share of pixels the terrain covers), peak_rss_MB (the process's peak
// resident memory so far: terrain, texture, target, depth and exported image included).
// Cases: the plain textured material (what the baked image-mapping material is), the "drape"
// program with the texture on one sampler, and the terrain without material (its attribute
// colour: what the walk, the coverage tests and the depth cost without texturing).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "IVisTextureExporter.h"
#include "VOQ3DCustomRep.h"
#include "VOQ3DFaceGP.h"
#include "VOQ3DViewpoint.h"
#include "VOQGraphicMaterial.h"
#include "VOQMappingOperator.h"
#include "VOQPixelImage.h"
#include "VOQSupport.h"
#include "VOQSysTemporaryDirectory.h"
#include "VOQTexturePixelImage.h"
#include "VOQVisInfiniteEnvironment.h"
#include "VisTextureFactory.h"

namespace {

constexpr int kGrid = 1001;          // vertices per side
constexpr double kSpacing = 1000.0;  // mm
constexpr double kExtent = (kGrid - 1) * kSpacing;
constexpr int kTexture = 4096;
constexpr int kImage = 4096;

double PeakRssMB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Value noise on an integer lattice, smoothly interpolated: a deterministic hash per corner.
double Lattice(int i, int j) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 374761393u + static_cast<std::uint32_t>(j) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<double>(h ^ (h >> 16)) / 4294967295.0 * 2.0 - 1.0;
}
double Noise(double x, double y) {
  const double fx = std::floor(x), fy = std::floor(y);
  const int i = static_cast<int>(fx), j = static_cast<int>(fy);
  const double u = x - fx, v = y - fy, su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
  const double a = Lattice(i, j), b = Lattice(i + 1, j), c = Lattice(i, j + 1), d = Lattice(i + 1, j + 1);
  return (a + (b - a) * su) + ((c + (d - c) * su) - (a + (b - a) * su)) * sv;
}
// Six octaves, heights within about 60 m (mm).
double Height(double x, double y) {
  double h = 0.0, amplitude = 30000.0, scale = 1.0 / 200000.0;
  for (int octave = 0; octave < 6; ++octave, amplitude *= 0.5, scale *= 2.0)
    h += amplitude * Noise(x * scale, y * scale);
  return h;
}

// u = x / extent, v = y / extent: the texture spans the terrain.
class PlanarOperator : public VOQMappingOperator {
 public:
  using VOQMappingOperator::ComputeTextureCoordinates;
  void ComputeTextureCoordinates(const float* vertices, int nbVertices, const float*, int, const int*, int, float* uvw,
                                 const VOQGraphicPrimitive*) override {
    for (int i = 0; i < nbVertices; ++i) {
      uvw[3 * i] = static_cast<float>(vertices[3 * i] / kExtent);
      uvw[3 * i + 1] = static_cast<float>(vertices[3 * i + 1] / kExtent);
      uvw[3 * i + 2] = 0.0f;
    }
  }
};

VOQ3DCustomRep* MakeTerrain() {
  std::vector<float> xyz;
  xyz.reserve(3 * static_cast<std::size_t>(kGrid) * kGrid);
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      const double x = i * kSpacing, y = j * kSpacing;
      xyz.insert(xyz.end(), {static_cast<float>(x), static_cast<float>(y), static_cast<float>(Height(x, y))});
    }
  std::vector<int> triangles;
  triangles.reserve(6 * static_cast<std::size_t>(kGrid - 1) * (kGrid - 1));
  for (int j = 0; j + 1 < kGrid; ++j)
    for (int i = 0; i + 1 < kGrid; ++i) {
      const int a = j * kGrid + i, b = a + 1, c = a + kGrid, d = c + 1;
      triangles.insert(triangles.end(), {3 * a, 3 * b, 3 * d, 3 * a, 3 * d, 3 * c});
    }
  auto* face = new VOQ3DFaceGP(xyz.data(), static_cast<int>(xyz.size()), nullptr, 0, triangles.data(),
                               static_cast<int>(triangles.size() / 3), nullptr, 0, nullptr, nullptr, 0, nullptr, 1);
  VOQ3DCustomRep* rep = VOQ3DCustomRep::CreateRep();
  rep->AddGP(face, VOQGraphicAttributeSet());
  auto* op = new PlanarOperator;
  rep->UpdateTextureCoordinates(op);
  op->Destroy();
  return rep;
}

VOQPixelImage* MakeTexture() {
  std::vector<std::uint8_t> pixels(3 * static_cast<std::size_t>(kTexture) * kTexture);
  for (int r = 0; r < kTexture; ++r)
    for (int c = 0; c < kTexture; ++c) {
      std::uint8_t* p = pixels.data() + 3 * (static_cast<std::size_t>(r) * kTexture + c);
      p[0] = static_cast<std::uint8_t>(c ^ r);
      p[1] = static_cast<std::uint8_t>((c >> 4) * 16);
      p[2] = static_cast<std::uint8_t>((r >> 4) * 16);
    }
  return VOQPixelImage::Create(VOQPixelImage::Format::RGB, kTexture, kTexture, std::move(pixels));
}

VOQGraphicMaterial* PlainMaterial(VOQPixelImage* image) {
  auto* material = new VOQGraphicMaterial;
  auto* texture = new VOQTexturePixelImage(image);
  material->SetTextureImage(texture);
  texture->Destroy();
  material->SetTextureFunction(1);
  material->SetTextureWrapping(2, 0);
  material->SetTextureWrapping(2, 1);
  return material;
}

VOQGraphicMaterial* DrapeMaterial(VOQPixelImage* image) {
  const std::string path = VOQSysTemporaryDirectory::MakeFile("drape.xml", "VOQOffscreenRasteriserBench");
  std::ofstream(path) << R"(<shader program="drape" mode="samplers">
    <parameter name="ObjectColor" kind="color"/>
    <parameter name="BlendVal" kind="float"/>
    <parameter name="TerrainMinMax_1" kind="color"/>
    <parameter name="ColorMapTexture1" kind="texture" sampler="1"/>
  </shader>)";
  auto* material = new VOQGraphicMaterial;
  material->setShaderFileName("drape.xml", path.substr(0, path.rfind('/')).c_str());
  material->GenerateShader();
  const float base[4] = {190 / 255.0f, 155 / 255.0f, 105 / 255.0f, 1.0f};
  const float rect[4] = {0.0f, 0.0f, static_cast<float>(kExtent), static_cast<float>(kExtent)};
  material->setParameterColor(material->getParameter("ObjectColor"), base);
  material->setParameterColor(material->getParameter("TerrainMinMax_1"), rect);
  material->SetParameterTexture(material->getParameter("ColorMapTexture1"),
                                VisTextureFactory::CreateTexture(image, false, false));
  return material;
}

void Draw(benchmark::State& state, VOQGraphicMaterial* (*makeMaterial)(VOQPixelImage*)) {
  VOQ3DCustomRep* terrain = MakeTerrain();
  VOQPixelImage* texture = MakeTexture();
  VOQGraphicMaterial* material = makeMaterial(texture);
  texture->Release();
  terrain->SetGraphicMaterial(material);
  if (material) material->Release();
  double draw = 0.0, covered = 0.0;
  for (auto _ : state) {
    IVisTexturePtr target = VisTextureFactory::CreateTextureGPUOnly(kImage, kImage, 4, 1);
    auto* first = new VOQSupport(kImage, kImage);
    VOQSupport* support = createGPUSupport(first, target, 0, nullptr);
    first->Release();
    VOQVisInfiniteEnvironment* environment = VOQVisInfiniteEnvironment::Create();
    environment->AddBasicBackground({0, 0, 1}, {0, 0, 0, 0}, 1.0f);
    support->SetInfiniteEnvironment(environment);
    environment->Release();
    auto* viewpoint =
        new VOQ3DViewpoint({kExtent / 2, kExtent / 2, 1e7}, {0, 0, -1}, {0, 1, 0}, 1.0f, 10000.0f, 1, 0.0f);
    viewpoint->SetProjectionType(VOQ3DViewpoint::kParallel);
    viewpoint->SetZoom(static_cast<float>(1.0 / (0.5 * kExtent)));
    support->AddViewpoint(viewpoint, 1);
    viewpoint->BeginModification();
    viewpoint->AddRep(terrain);
    viewpoint->EndModification();
    const auto start = std::chrono::steady_clock::now();
    if (support->DrawSceneDirectly(nullptr, 0, 0) != S_OK) state.SkipWithError("draw failed");
    draw += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    VOQPixelImage* image = nullptr;
    IVisTextureExporter::Export(target, image);
    viewpoint->Release();
    support->Release();
    if (!image) {
      state.SkipWithError("export failed");
      break;
    }
    std::size_t opaque = 0;
    const std::uint8_t* p = image->GetPixels();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kImage) * kImage; ++i) opaque += p[4 * i + 3] == 255;
    covered = static_cast<double>(opaque) / (static_cast<double>(kImage) * kImage);
    image->Release();
  }
  state.counters["draw_s"] = draw / static_cast<double>(state.iterations());
  state.counters["covered"] = covered;
  state.counters["peak_rss_MB"] = PeakRssMB();
  terrain->Destroy();
}

VOQGraphicMaterial* NoMaterial(VOQPixelImage*) { return nullptr; }

void BM_TexturedTerrain(benchmark::State& state) { Draw(state, &PlainMaterial); }
void BM_DrapedTerrain(benchmark::State& state) { Draw(state, &DrapeMaterial); }
void BM_UntexturedTerrain(benchmark::State& state) { Draw(state, &NoMaterial); }

}  // namespace

BENCHMARK(BM_TexturedTerrain)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_DrapedTerrain)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_UntexturedTerrain)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
