/*
 * Drapes the overlapping images on the imported terrain through the module's image mapping, then
 * gathers what the results need. Run works in two timed steps: the first fills the mapping with
 * images, CRSs and corners and has the corners converted; the second builds the display under an
 * observer and reads the material left on the terrain. From that material come the path that ran,
 * the texture and the mapping operator, which gives the mesh its texture coordinates. `results_`
 * fills up along the way, so it is complete only when Run returns without throwing.
 */
#include "VOQHostImageDrape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "VOQCldBody.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQFeatureDisplay.h"
#include "VOQGraphicMaterial.h"
#include "VOQHostDrapeObserver.h"
#include "VOQHostError.h"
#include "VOQHostMemoryBudget.h"
#include "VOQHostModuleLoader.h"
#include "VOQHostProgress.h"
#include "VOQHostTerrainModel.h"
#include "VOQHostText.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIGraphicMaterial.h"
#include "VOQITrnImageMapping.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQMappingOperator.h"
#include "VOQPLMDmtDocument.h"
#include "VOQRep.h"

namespace {

// The shader manager refuses a mapping of 32 images and more.
constexpr std::size_t kMaxShaderImages = 31;

// VOQTrnImageMappingServices::InitGeolocation(VOQITrnImageMapping_var&, VOQUnicodeString&, int),
// exported by the module.
constexpr const char* kInitGeolocation =
    "_ZN26VOQTrnImageMappingServices15InitGeolocationER6VOQVarI19VOQITrnImageMappingER16VOQUnicodeStringi";
using InitGeolocationFunction = HRESULT (*)(VOQITrnImageMapping_var&, VOQUnicodeString&, int);

// Sets (or unsets) an environment variable for the life of the object, then puts its
// earlier value back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, bool set) : name_(name) {
    // Copied into a string, because setenv may invalidate the pointer that getenv gave. An unset
    // variable stays distinct from an empty one, so the destructor restores either state.
    if (const char* value = std::getenv(name)) previous_ = value;
    if (set)
      ::setenv(name, "1", 1);
    else
      ::unsetenv(name);
  }
  ~ScopedVariable() {
    if (previous_)
      ::setenv(name_, previous_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object.
  const char* name_;
  std::optional<std::string> previous_;
};

// Standard output goes nowhere for the life of the object.
class QuietStandardOutput {
 public:
  // `sink_` must stay declared before `previous_`, since its buffer is used in this initialiser.
  // Only output through std::cout is caught.
  QuietStandardOutput() : previous_(std::cout.rdbuf(sink_.rdbuf())) {}
  // Runs before `sink_` is destroyed, so std::cout never points at a dead buffer.
  ~QuietStandardOutput() { std::cout.rdbuf(previous_); }
  QuietStandardOutput(const QuietStandardOutput&) = delete;
  QuietStandardOutput& operator=(const QuietStandardOutput&) = delete;

 private:
  std::ostringstream sink_;
  std::streambuf* previous_;
};

// The triangle meshes of the import, their active points renumbered in order.
VOQHostMesh MeshOf(VOQCldBody* body) {
  VOQHostMesh mesh;
  // No body gives an empty mesh, which Run refuses as a terrain without triangles.
  if (!body) return mesh;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 0);
  for (VOQCldCell* cell : cells) {
    auto* polygon = dynamic_cast<VOQCldPolygon*>(cell);
    if (!polygon) continue;
    const int points = polygon->GetNbPoints(0);
    // Maps the polygon's 1-based points to 0-based mesh vertices, with -1 for an inactive point.
    // With point 2 of 4 inactive it holds -1, 0, -1, 1, 2: triangle (1, 3, 4) becomes (0, 1, 2),
    // and a triangle that uses point 2 is dropped. The table is made anew for each polygon, so
    // cells share no vertices.
    std::vector<int> number(static_cast<std::size_t>(points) + 1, -1);
    for (int v = 1; v <= points; ++v) {
      if (!polygon->IsPointActive(v)) continue;
      double p[3];
      polygon->GetPoint(v, p);
      number[static_cast<std::size_t>(v)] = static_cast<int>(mesh.vertices.size());
      mesh.vertices.push_back({p[0], p[1], p[2]});
    }
    for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) {
      int c[3];
      if (!polygon->IsTriangleActive(t) || FAILED(polygon->GetTriangle(t, c))) continue;
      std::array<int, 3> triangle{};
      bool valid = true;
      for (int k = 0; k < 3; ++k) {
        // The range is tested before the table is read, and once a corner fails, `valid` stays
        // false for the rest.
        valid = valid && c[k] >= 1 && c[k] <= points && number[static_cast<std::size_t>(c[k])] >= 0;
        if (valid) triangle[static_cast<std::size_t>(k)] = number[static_cast<std::size_t>(c[k])];
      }
      if (valid) mesh.triangles.push_back(triangle);
    }
  }
  return mesh;
}

// (u, v) of the operator at (x, y), given as floats as every caller of an operator does.
std::array<double, 2> UvAt(VOQMappingOperator& op, double x, double y) {
  const float vertex[3] = {static_cast<float>(x), static_cast<float>(y), 0.0f};
  float uvw[3] = {0.0f, 0.0f, 0.0f};
  op.ComputeTextureCoordinates(vertex, 1, nullptr, 0, nullptr, 0, uvw, nullptr);
  return {uvw[0], uvw[1]};
}

// The operator's coordinates of every vertex, from its values at three points that floats
// hold exactly: a base at the box's south-west corner and one point east and one north of
// it, as far as the box reaches.
std::vector<std::array<double, 2>> TextureCoordinates(VOQMappingOperator& op, const VOQHostMesh& mesh,
                                                      const VOQHostPlanBox& box) {
  // Near 500000 neighbouring floats lie 0.03125 apart, so 500000.1 would reach the operator as
  // 500000.09375. Evaluating it only at points already rounded this way, and interpolating in
  // doubles, keeps that rounding out of the vertices' coordinates. This relies on u and v being
  // linear in x and y.
  const auto exact = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  const double bx = exact(box.minX), by = exact(box.minY);
  double ex = exact(box.maxX), ny = exact(box.maxY);
  // A box side that vanishes in floats would make the divisions below divide by zero; the next
  // float up keeps each divisor positive.
  if (!(ex > bx)) ex = static_cast<double>(std::nextafter(static_cast<float>(bx), INFINITY));
  if (!(ny > by)) ny = static_cast<double>(std::nextafter(static_cast<float>(by), INFINITY));
  const std::array<double, 2> base = UvAt(op, bx, by), east = UvAt(op, ex, by), north = UvAt(op, bx, ny);
  std::vector<std::array<double, 2>> uv;
  uv.reserve(mesh.vertices.size());
  for (const auto& p : mesh.vertices) {
    // With bx = 0 and ex = 100, a vertex at x = 25 has fx = 0.25; if u runs from 0 at the base to
    // 1 at the east point and does not change northwards, its u is 0.25.
    const double fx = (p[0] - bx) / (ex - bx), fy = (p[1] - by) / (ny - by);
    uv.push_back({base[0] + fx * (east[0] - base[0]) + fy * (north[0] - base[0]),
                  base[1] + fx * (east[1] - base[1]) + fy * (north[1] - base[1])});
  }
  return uv;
}

// True when the last application or removal of `owner`'s material on the object was an
// application.
bool OwnerApplied(VOQIGraphicMaterial& materials, const std::string& owner) {
  const std::vector<std::string> record = materials.GetCallRecord();
  // Read from the newest entry back, so the first match decides. The space after the owner's name
  // keeps a longer name with the same beginning from matching.
  for (auto line = record.rbegin(); line != record.rend(); ++line) {
    if (line->rfind("apply " + owner + " ", 0) == 0) return true;
    if (line->rfind("remove " + owner + " ", 0) == 0) return false;
  }
  return false;
}

// The shader path's figures: its mode and file, the tiles bound and the samplers declared.
std::string ShaderPath(const VOQGraphicMaterial& material) {
  int samplers = 0, tiles = 0;
  // Parameters are numbered from 1. A texture parameter counts as a sampler even when empty, and
  // as a tile only when a texture is bound to it.
  for (int k = 1; k <= material.GetNbParameters(); ++k)
    if (material.getParameterKind(k) == VOQGraphicMaterial::ParameterKind::Texture) {
      ++samplers;
      tiles += material.GetParameterTexture(k) ? 1 : 0;
    }
  // In array mode a single texture holds all the tiles, so their number comes from the NbTerrains
  // parameter, not from the count above.
  if (material.IsArrayMode())
    return "shader: mode texture array (" + material.GetShaderFileName() + "), " +
           std::to_string(static_cast<int>(material.GetParameterFloat(material.getParameter("NbTerrains")))) +
           " tiles in one array";
  return "shader: mode one sampler per tile (" + material.GetShaderFileName() + "), " + std::to_string(tiles) +
         (tiles == 1 ? " tile, " : " tiles, ") + std::to_string(samplers) + " samplers";
}

}  // namespace

VOQHostImageDrape::VOQHostImageDrape(VOQHostTerrainModel& model, const std::vector<VOQHostDrapeImage>& images,
                                     int quality, bool fallback)
    : model_(model), images_(images), quality_(quality), fallback_(fallback) {}

void VOQHostImageDrape::Run() {
  const VOQISpecObject_var& terrain = model_.Terrain();
  if (!terrain) throw VOQHostError("the images need the import first");
  VOQITrnImageMapping_var mapping;
  std::vector<VOQIPLMDmtDocument_var> documents;  // the mapping's images link to them
  std::size_t draped = 0;

  VOQHostProgress mappingProgress("placing the images");
  VOQHostMemoryBudget::Guard("place the images", [&] {
    mapping = model_.Factory()->CreateImageMapping(terrain, 1);
    if (!mapping) throw VOQHostError("the module's factory made no image mapping of the terrain");
    if (FAILED(mapping->SetImageQuality(quality_)))
      throw VOQHostError("--quality " + std::to_string(quality_) + ": refused by the image mapping");
    // One entry for each image given, so that the indices match `images_`; an image left out keeps
    // zeros.
    results_.mappedCorners.assign(images_.size(), {});
    std::vector<std::pair<std::size_t, int>> added;  // image given, index in the mapping
    for (std::size_t k = 0; k < images_.size(); ++k) {
      const VOQHostDrapeImage& image = images_[k];
      if (!image.overlaps) continue;
      const std::string shown = "--image " + VOQHostText::Escaped(image.path);
      VOQIPLMDmtDocument_var document;
      document.Attach(VOQPLMDmtDocument::Create(image.absolute.c_str(), true));
      if (!document) throw VOQHostError(shown + ": no document could be made of it");
      documents.push_back(document);
      // The mapping numbers its images from 1 and adds at the end, so the count after AddImage is
      // the new image's index. If the second of three images misses the terrain, `added` holds (0,
      // 1) and (2, 2).
      int count = -1;
      if (FAILED(mapping->AddImage(document)) || FAILED(mapping->GetNbImages(count, false)) || count < 1)
        throw VOQHostError(shown + ": refused by the image mapping");
      // These corners are still in the image's own CRS; the geolocation call after the loop
      // converts them.
      const std::array<double, 4> c = image.ModelCorners();
      if (FAILED(mapping->SetFileCRSIdentifier(count, image.crs.c_str())) || FAILED(mapping->SetUpperLeftX(count, c[0])) ||
          FAILED(mapping->SetUpperLeftY(count, c[1])) || FAILED(mapping->SetLowerRightX(count, c[2])) ||
          FAILED(mapping->SetLowerRightY(count, c[3])))
        throw VOQHostError(shown + ": the image mapping refused its CRS or corners");
      added.emplace_back(k, count);
    }
    // The function is found by its mangled name, so the compiler cannot check the cast:
    // InitGeolocationFunction must match the exported signature exactly.
    const auto initGeolocation = reinterpret_cast<InitGeolocationFunction>(VOQHostModuleLoader::Symbol(kInitGeolocation));
    if (!initGeolocation) throw VOQHostError("the module does not export the image mapping's geolocation services");
    VOQUnicodeString message;
    const HRESULT hr = initGeolocation(mapping, message, 0);
    // A message counts as a failure even when the call itself reports success.
    if (FAILED(hr) || !message.IsNull())
      throw VOQHostError("the images' corners cannot be converted into --crs: " +
                         (message.IsNull() ? std::string("no reason given") : message.str()));
    draped = added.size();
    for (const auto& [k, i] : added) {
      double c[4] = {};
      // Read back after the conversion, so these are the corners in --crs; dividing by 1000 turns
      // millimetres into CRS units, 500120000 into 500120.
      mapping->GetUpperLeftX(i, c[0]);
      mapping->GetUpperLeftY(i, c[1]);
      mapping->GetLowerRightX(i, c[2]);
      mapping->GetLowerRightY(i, c[3]);
      results_.mappedCorners[k] = {c[0] / 1000.0, c[1] / 1000.0, c[2] / 1000.0, c[3] / 1000.0};
    }
  });
  mappingProgress.Update(1.0);
  mappingSeconds_ = mappingProgress.Finish();
  mappingMemory_ = VOQHostPeakMemory::Now();

  VOQHostProgress progress("draping the images");
  VOQHostMemoryBudget::Guard("drape the images", [&] {
    VOQVar<VOQHostDrapeObserver> observer;
    observer.Attach(VOQHostDrapeObserver::Make(progress));
    VOQITrnImageMappingObservable_var observable = mapping;
    if (!observer || !observable || FAILED(observable->AddObserver(observer.get())))
      throw VOQHostError("the image mapping takes no observer");
    // Removes the observer on every way out, a throw included. It is declared after `observer` and
    // `observable`, so it runs while both still exist.
    struct Unregister {
      VOQITrnImageMappingObservable_var& observable;
      VOQHostDrapeObserver* observer;
      ~Unregister() { observable->RemoveObserver(observer); }
    } unregister{observable, observer.get()};

    VOQI3DGeoVisu_var visu = mapping;
    if (!visu) throw VOQHostError("the image mapping has no display");
    VOQRep* rep = nullptr;
    bool owned = false;
    {
      // The inner block restores the variable and standard output as soon as the display is built.
      // Without --fallback the variable is unset, so a value inherited from the user's environment
      // does not choose the path.
      ScopedVariable gdal(kForceGdal, fallback_);
      QuietStandardOutput quiet;
      // Asked before the build, to tell a representation that the display keeps from a new one,
      // which is this function's to destroy.
      VOQRep* kept = visu->GetRep();
      rep = visu->BuildRep();
      owned = rep && rep != kept;
    }
    // After this, `rep` may be compared with null but not followed.
    if (owned) rep->Destroy();
    results_.outcomes = observer->Done();
    // The last completion decides; the earlier ones stay in the results. It is tested before the
    // missing representation so that the user gets the more precise reason.
    const int last = results_.outcomes.empty() ? 0 : results_.outcomes.back();
    if (VOQHostDrapeObserver::IsFailure(last))
      throw VOQHostError("the display failed: " + std::string(VOQHostDrapeObserver::Meaning(last)) + " (outcome " +
                         std::to_string(last) + ")");
    if (!rep) throw VOQHostError("the display of the images failed: it gave no representation");

    VOQIGraphicMaterial_var materials = VOQBaseUnknown_var(terrain);
    VOQBaseUnknown* current = nullptr;
    if (materials) materials->GetCurrentMaterial(current);
    // Holds the material until the end of this step; `material` is only a plain pointer to the
    // same object.
    VOQBaseUnknown_var held;
    held.Attach(current);
    auto* material = dynamic_cast<VOQGraphicMaterial*>(current);
    // A material alone proves nothing, since something else may have put it on the terrain; the
    // call record must show that the mapping applied it last.
    if (!materials || !material || !OwnerApplied(*materials, kOwner))
      throw VOQHostError(std::string("the display left no texture on the terrain") +
                         (last ? ": " + std::string(VOQHostDrapeObserver::Meaning(last)) : std::string()));
    // The material's class tells which path ran. For a merge, the text gives --fallback first as
    // its cause, then the number of images: 40 images without --fallback are reported as over the
    // limit of 31.
    const bool shader = std::string(material->IsA()) == "VOQTrnImageMappingGraphicMaterial";
    if (shader)
      results_.path = ShaderPath(*material);
    else
      results_.path = fallback_ ? "GDAL merge: asked (--fallback)"
                  : draped > kMaxShaderImages
                      ? "GDAL merge: after a failed shader run (" + std::to_string(draped) + " images; the shader path takes at most " +
                            std::to_string(kMaxShaderImages) + ")"
                      : "GDAL merge: after a failed shader run";
    VOQMappingOperator* op = material->GetMappingOperator();
    if (!op) throw VOQHostError("the display's texture has no mapping operator (the shader material was not baked)");
    results_.texture = VOQHostMaterialTexture::Read(*material);

    results_.mesh = MeshOf(VOQCldGenServices::GetCldBody(terrain));
    if (results_.mesh.triangles.empty()) throw VOQHostError("the imported terrain has no triangle");
    // The box must be complete before the next line, which takes its reference points from the
    // corners. The top view uses the same box.
    for (const auto& p : results_.mesh.vertices) results_.meshBox.Add(p[0], p[1]);
    results_.uv = TextureCoordinates(*op, results_.mesh, results_.meshBox);

    // The terrain as the host's display shows it, drawn with the material applied to it.
    const std::unique_ptr<VOQRep, void (*)(VOQRep*)> shown(VOQFeatureDisplay::BuildRep(terrain.get()),
                                                           [](VOQRep* rep) { rep->Destroy(); });
    if (!shown) throw VOQHostError("the terrain has no representation to draw");
    results_.topView = VOQHostTopView::Render(*shown, results_.meshBox, kTopViewSide);
  });
  progress.Update(1.0);
  // This step's time also covers reading the texture, the mesh and its coordinates, and drawing
  // the top view.
  displaySeconds_ = progress.Finish();
  displayMemory_ = VOQHostPeakMemory::Now();
}
