/*
 * Drapes the images of a terrain image mapping over the terrain by way of a shader material. Run
 * places each image, drops those outside the part box, loads the rest and cuts them into tiles,
 * which gather in tiles_ with their ground rectangles. It then either packs the tiles into one
 * texture array or gives each tile its own sampler, the second way also serving as fallback when
 * the first fails. Both ways apply a new material to the terrain, generate its shader and only
 * then look up and fill the shader parameters by name.
 */
#include "VOQTrnImageMappingShaderManager.h"

#include <string>

#include "VOQAssert.h"
#include "VOQFrmLayout.h"
#include "VOQFrmWindow.h"
#include "VOQIGraphicMaterial.h"
#include "VOQIOsmExtension.h"
#include "VOQISurfacicGraphicProperties.h"
#include "VOQITrnImageMappingObservable.h"
#include "VOQPixelImage.h"
#include "VOQScopeGuard.h"
#include "VOQSysFileAccess.h"
#include "VOQTrnImageMappingGraphicMaterial.h"
#include "VOQTrnImageMappingShaderSteps.h"
#include "VOQViewer.h"
#include "VisTextureFactory.h"
#include "eTrnImageMappingInfo.h"

namespace Steps = VOQTrnImageMappingShaderSteps;

namespace {

constexpr const char* kSource = "VOQCldFtrTerrainServices.m/src/VOQTrnImageMappingShaderManager";

void Report(int line) { __OmyAssertionFailed(kSource, line); }

// The viewer whose environment the 32-sampler shader needs: the selected one, the current
// one, or that of the current layout's current window.
VOQViewer* FindViewer() {
  // The order of preference matters: the current layout is consulted only when neither a selected
  // nor a current viewer exists, and the result can still be null.
  if (VOQViewer* viewer = VOQViewer::GetSelectedViewer()) return viewer;
  if (VOQViewer* viewer = VOQViewer::GetCurrentViewer()) return viewer;
  VOQFrmLayout* layout = VOQFrmLayout::GetCurrentLayout();
  VOQFrmWindow* window = layout ? layout->GetCurrentWindow() : nullptr;
  return window ? window->GetViewer() : nullptr;
}

}  // namespace

namespace VOQTrnImageMappingShaderSteps {

// The old material is taken off only when GetCurrentMaterial hands one back, and the reference
// obtained from that call is released first. The surfacic properties are changed last, so a failed
// ApplyMaterial leaves them as they were.
bool ApplyTextureMaterial(VOQISpecObject* terrain, VOQGraphicMaterial* material) {
  if (!terrain || !material) return false;
  VOQIGraphicMaterial_var materials = VOQBaseUnknown_var(terrain);
  if (!materials) return false;
  material->SetColor(1, 1.0f, 1.0f, 1.0f);
  VOQBaseUnknown* current = nullptr;
  materials->GetCurrentMaterial(current);
  materials->InvalidateMaterialCache();
  if (current) {
    current->Release();
    materials->RemoveMaterial(kOwner, 0);
  }
  if (FAILED(materials->ApplyMaterial(material, kOwner, 2))) return false;
  materials->RefreshMaterials(2, 0);
  if (VOQISurfacicGraphicProperties_var surface = VOQBaseUnknown_var(terrain)) surface->SetSurfacicProperties(9);
  return true;
}

// On success the caller owns one reference to the returned material and must release it. The guard
// drops that reference if applying fails, and Dismiss turns it off once the material is to be
// handed out.
VOQTrnImageMappingGraphicMaterial* CreateTextureMaterial(VOQISpecObject* terrain) {
  if (!terrain || !VOQIGraphicMaterial_var(VOQBaseUnknown_var(terrain))) return nullptr;
  VOQTrnImageMappingGraphicMaterial* material = new VOQTrnImageMappingGraphicMaterial;
  if (!material) return nullptr;
  VOQScopeGuard release([&] { material->Release(); });
  if (!ApplyTextureMaterial(terrain, material)) return nullptr;
  release.Dismiss();
  return material;
}

// Null paths and paths for which the access check answers below zero are passed over, so a listed
// file that was never written does no harm.
void DeleteTemporaryFiles(const std::vector<VOQUnicodeString>& paths) {
  for (const VOQUnicodeString& path : paths)
    if (!path.IsNull() && _VOQFileAccess(path.ConvertToChar(), 0, 0) >= 0) _VOQDeleteFile(path.ConvertToChar());
}

}  // namespace VOQTrnImageMappingShaderSteps

// Run accepts fewer than 32 images, so 31 at most, which equals the number of samplers left
// between 1 and 32 once 24 is skipped.
const int VOQTrnImageMappingShaderManager::s_MaxNbImageForShaders = 32;
// Serves as the size limit given to the partitioner, as the image count above which Run tries the
// texture array, and as the tile count above which the 32-sampler shader is needed.
const unsigned int VOQTrnImageMappingShaderManager::_maxNbImage_SingleSampler = 10;
const std::set<int> VOQTrnImageMappingShaderManager::s_DamnedSamplerIndices = {24};

VOQTrnImageMappingShaderManager::VOQTrnImageMappingShaderManager(const VOQITrnImageMapping_var& mapping)
    : mapping_(mapping) {
  // If the extension or its feature can't be obtained, terrain_ is not set here, and Run refuses
  // to start without it.
  VOQIOsmExtension_var extension = mapping_;
  void* terrain = nullptr;
  if (extension && SUCCEEDED(extension->GetExtendedFeature(VOQISpecObject::ClassId(), &terrain)))
    terrain_ = static_cast<VOQISpecObject*>(terrain);
}

// The tile images belong to the manager from the moment they are cut, so they are released here
// and not by the methods that build textures from them.
VOQTrnImageMappingShaderManager::~VOQTrnImageMappingShaderManager() {
  ReleaseTerrain();
  for (Tile& tile : tiles_)
    if (tile.first) tile.first->Release();
}

void VOQTrnImageMappingShaderManager::ReleaseTerrain() {
  if (terrain_) terrain_->Release();
  terrain_ = nullptr;
}

// The two points may be any opposite corners, in either order. Emptying the box first discards the
// previous part; while the box is empty, Run filters nothing out.
void VOQTrnImageMappingShaderManager::SetPartBoundingBox(const VOQMathPoint2D& first, const VOQMathPoint2D& second) {
  part_box_.SetToEmpty();
  part_box_.AddInside(first);
  part_box_.AddInside(second);
}

HRESULT VOQTrnImageMappingShaderManager::Run() {
  if (!mapping_ || !terrain_) {
    Report(__LINE__);
    return E_UNEXPECTED;
  }
  VOQListValVOQBaseUnknown_var documents;
  mapping_->GetImageDocuments(documents);
  const int n = documents.Size();
  if (n < 1 || n >= s_MaxNbImageForShaders) return E_FAIL;
  VOQITrnImageMappingObservable_var observable = mapping_;
  if (!observable) {
    Report(__LINE__);
    return E_UNEXPECTED;
  }
  Steps::Placement placement;
  if (FAILED(Steps::PreparePlacement(mapping_, placement))) {
    Report(__LINE__);
    return E_UNEXPECTED;
  }

  std::vector<VOQUnicodeString> copies;
  // Captures the list by reference, so paths added later are covered and the files go on every
  // exit below, early failures included. The list must be declared before the guard to outlive it.
  VOQScopeGuard deleteCopies([&] { Steps::DeleteTemporaryFiles(copies); });
  bool interrupted = false;
  for (int i = 1; i <= n; ++i) {
    double xUL = 0.0, yUL = 0.0, xLR = 0.0, yLR = 0.0;
    if (FAILED(Steps::PlaceImage(mapping_, i, placement, xUL, yUL, xLR, yLR))) {
      Report(__LINE__);
      continue;
    }
    if (!part_box_.IsEmpty()) {
      VOQMathBox2D image;
      image.AddInside(VOQMathPoint2D(xUL, yUL));
      image.AddInside(VOQMathPoint2D(xLR, yLR));
      // An image is left out only when neither box reports an intersection with the other.
      if (!part_box_.IsIntersecting(image, 0.0) && !image.IsIntersecting(part_box_, 0.0)) continue;
    }
    VOQUnicodeString path, name;
    mapping_->GetImageFilePath(i, true, path, name, true);
    // Recorded before the interrupt query, so the file is deleted even when its image is then
    // skipped.
    copies.push_back(path);
    bool request = false;
    mapping_->GetInterruptRequest(request);
    interrupted = request;
    if (request) continue;

    VOQPixelImage* image = Steps::LoadImage(path);
    if (!image) continue;
    // The order is left x, right x, lower y, upper y, which CutTiles and SetTileParameters rely
    // on.
    const std::array<float, 4> rectangle = {static_cast<float>(xUL), static_cast<float>(xLR),
                                            static_cast<float>(yLR), static_cast<float>(yUL)};
    const HRESULT cut = SplitTextureImageForShaders(image, rectangle, tiles_);
    image->Release();
    if (FAILED(cut)) {
      // Dropping the terrain makes any later Run on this manager stop at its first check. Tiles
      // cut so far stay in tiles_ until the destructor.
      ReleaseTerrain();
      return E_FAIL;
    }
    observable->NotifyProgress(static_cast<int>(i * 100.0 / n), Steps::ProgressText());
  }

  VOQTrnImageMappingTexturePartitionner partitionner(tiles_);
  partitionner.SetMaxNbPartition(_maxNbImage_SingleSampler);
  const HRESULT partitioned = partitionner.Run();
  if (SUCCEEDED(partitioned)) partitionner.GetResult(partition_);

  // This counts images, whereas Run_SamplerPerImage counts tiles: 4 images cut into 3 tiles each
  // skip the array, yet their 12 tiles need the 32-sampler shader.
  const bool tryArray = static_cast<unsigned int>(n) > _maxNbImage_SingleSampler && SUCCEEDED(partitioned);
  HRESULT result = tryArray ? Run_TextureArray() : E_FAIL;
  if (!tryArray || FAILED(result)) result = Run_SamplerPerImage();

  if (!interrupted) observable->NotifyComputationDone(eTrnImageMappingInfo(1), false);
  return result;
}

HRESULT VOQTrnImageMappingShaderManager::SplitTextureImageForShaders(VOQPixelImage* image,
                                                                     const std::array<float, 4>& rectangle,
                                                                     TileList& tiles) {
  return Steps::CutTiles(image, rectangle,
                         [&](VOQPixelImage* tile, const std::array<float, 4>& r) { tiles.emplace_back(tile, r); });
}

// More than 10 tiles are accepted only if disabling_ambiance_ is set and a viewer is found,
// because the environment has to be changed first. Both checks come before the new material is
// created, so failing them leaves the terrain's material alone.
HRESULT VOQTrnImageMappingShaderManager::Run_SamplerPerImage() {
  const std::size_t t = tiles_.size();
  if (t > _maxNbImage_SingleSampler) {
    if (!disabling_ambiance_) return E_FAIL;
    VOQViewer* viewer = FindViewer();
    if (!viewer) {
      Report(__LINE__);
      return E_UNEXPECTED;
    }
    viewer->SetInfiniteEnvironment("BlueDesign");
  }
  VOQTrnImageMappingGraphicMaterial* material = Steps::CreateTextureMaterial(terrain_);
  if (!material) return E_FAIL;
  // The material of a texture array that failed stays applied until this one replaced it;
  // the manager's reference on it goes now.
  if (material_) material_->Release();
  material_ = material;
  material_->setShaderFileName(
      t > _maxNbImage_SingleSampler ? "UpdateTexture_ImagePerSampler_32.xml" : "UpdateTexture_ImagePerSampler_10.xml",
      nullptr);
  material_->GenerateShader();
  if (FAILED(SetMaterialColors())) return E_FAIL;

  int s = 1;
  int handled = 0;
  for (const Tile& tile : tiles_) {
    IVisTexturePtr texture = VisTextureFactory::CreateTexture(tile.first, false, false);
    // Tiles 1 to 23 get the sampler of their own number, tile 24 moves to 25 and tile 31 to 32. A
    // 32nd tile would need 33 and fails.
    s = Steps::NextSampler(s, s_DamnedSamplerIndices);
    if (s > s_MaxNbImageForShaders) return E_FAIL;
    Steps::SetTileParameters(*material_, s, tile.second, texture);
    ++s;
    ++handled;
  }
  // Passes the number of tiles, not the last sampler number, which is one higher once 24 has been
  // skipped.
  Steps::SetNbTerrains(*material_, handled);
  material_->SetStreamable(true);
  return S_OK;
}

// Works only when the partition has exactly one group. Any failure here sends Run on to
// Run_SamplerPerImage.
HRESULT VOQTrnImageMappingShaderManager::Run_TextureArray() {
  if (partition_.groups.empty()) return E_FAIL;
  if (material_) material_->Release();
  material_ = Steps::CreateTextureMaterial(terrain_);
  if (!material_) return E_FAIL;
  material_->setShaderFileName("UpdateTexture_TextureArray.xml", nullptr);
  material_->GenerateShader();
  Steps::SetMaterialColors(*material_, terrain_, blend_mode_);
  if (partition_.groups.size() > 1) return E_FAIL;

  const TileList& group = partition_.groups.begin()->second;
  std::vector<VOQPixelImage*> images;
  // Layers follow the group's order, and the loop below numbers the rectangles in that same order,
  // so layer k pairs with TerrainMinMax_ k + 1.
  for (const Tile& tile : group) images.push_back(tile.first);
  IVisTexturePtr array =
      VisTextureFactory::CreateTextureLayer(images.data(), static_cast<int>(images.size()), false, true);
  const int arrayIndex = material_->getParameter("ColorMapTexture1");
  if (arrayIndex < 1) return E_FAIL;
  material_->SetParameterTexture(arrayIndex, array);
  // The null texture makes SetTileParameters write the rectangle alone. No sampler number is
  // skipped, since all layers share ColorMapTexture1.
  for (std::size_t k = 0; k < group.size(); ++k)
    Steps::SetTileParameters(*material_, static_cast<int>(k) + 1, group[k].second, nullptr);
  Steps::SetNbTerrains(*material_, static_cast<int>(group.size()));
  material_->SetStreamable(true);
  return S_OK;
}

HRESULT VOQTrnImageMappingShaderManager::SetMaterialColors() {
  if (!material_) return E_FAIL;
  Steps::SetMaterialColors(*material_, terrain_, blend_mode_);
  return S_OK;
}

bool VOQTrnImageMappingShaderManager::IsInColoredMode() { return Steps::IsInColoredMode(terrain_); }
