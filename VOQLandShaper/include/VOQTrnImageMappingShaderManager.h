#pragma once
// Builds the shader material through which the graphics card shows the georeferenced images
// of one image mapping on its terrain. The display makes one manager per texture
// computation: SetPartBoundingBox, SetDisablingAmbianceStatus, Run, GetGraphicMaterial.
//
// Run(): reads the images' corners from the mapping (placed in the part frame by the
// mapping's axes, azimuth and origin shifts), keeps the images whose rectangle meets the part
// box (an empty box keeps all), reads each from a temporary copy, cuts it into tiles no larger
// than the graphics card's textures, groups the tiles by size and builds either
//   - a texture-array shader ("UpdateTexture_TextureArray.xml") when the mapping has more
//     than _maxNbImage_SingleSampler images whose tiles all share one size and format, or
//   - one sampler per tile: "UpdateTexture_ImagePerSampler_10.xml" for up to 10 tiles,
//     "UpdateTexture_ImagePerSampler_32.xml" for 11 to 31 (the viewer's environment is first
//     switched to "BlueDesign", which needs the disabling-ambiance status; sampler 24 is never
//     used, so sampler 33 would be needed for the 32nd tile).
// The material is applied to the terrain under the owner "VOQTrnImageMappingVisu" as soon as
// it is made. Progress and completion go to the mapping's observers; the interrupt request
// is polled once per image (an interrupted run loads no further image and sends no
// completion). Every copy is deleted before Run returns, whatever the outcome.
// Results: S_OK when a shader material was built; E_UNEXPECTED (assertion report) without a
// mapping, a terrain, an observable, the scale services, or a viewer when one is needed;
// E_FAIL for no image or 32 images and more (nothing copied), a tile that cannot be cut, more
// than 10 tiles without the disabling-ambiance status, more than 31 tiles, or a material
// that cannot be made. A failed run may leave a material applied to the terrain.
//
// GetGraphicMaterial(): the material of the last mode that ran, not counted for the caller:
// the manager's reference passes to whoever takes it (the destructor does not release it).
// Cost: one read and one copy of each image's pixels; only the tiles stay in memory.
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQLandShaperExport.h"
#include "VOQMathBox2D.h"
#include "VOQMathPoint2D.h"
#include "VOQTrnImageMappingTexturePartitionner.h"

class VOQPixelImage;
class VOQTrnImageMappingGraphicMaterial;

class ExportedByVOQLandShaper VOQTrnImageMappingShaderManager {
 public:
  using Tile = VOQTrnImageMappingTexturePartitionner::Tile;
  using TileList = VOQTrnImageMappingTexturePartitionner::TileList;

  // The mapping's image count must stay below it; the highest sampler number.
  static const int s_MaxNbImageForShaders;
  // More images: the texture array is tried; more tiles: the 32-sampler shader; the maximum
  // number of tile sizes.
  static const unsigned int _maxNbImage_SingleSampler;

  // Keeps the mapping; the terrain is the feature its extension extends (null when none).
  explicit VOQTrnImageMappingShaderManager(const VOQITrnImageMapping_var& mapping);
  virtual ~VOQTrnImageMappingShaderManager();
  VOQTrnImageMappingShaderManager(const VOQTrnImageMappingShaderManager&) = delete;
  VOQTrnImageMappingShaderManager& operator=(const VOQTrnImageMappingShaderManager&) = delete;

  // The part box: the box spanned by the two points.
  void SetPartBoundingBox(const VOQMathPoint2D& first, const VOQMathPoint2D& second);
  void SetDisablingAmbianceStatus(bool status) { disabling_ambiance_ = status; }
  void SetBlendMode(VOQITrnImageMapping::TrnIMBlendMode mode) { blend_mode_ = mode; }
  HRESULT Run();
  VOQTrnImageMappingGraphicMaterial* GetGraphicMaterial() const { return material_; }

 private:
  HRESULT Run_TextureArray();
  HRESULT Run_SamplerPerImage();
  HRESULT SetMaterialColors();
  bool IsInColoredMode();
  HRESULT SplitTextureImageForShaders(VOQPixelImage* image, const std::array<float, 4>& rectangle, TileList& tiles);
  // Releases the terrain and forgets it.
  void ReleaseTerrain();

  static const std::set<int> s_DamnedSamplerIndices;

  VOQITrnImageMapping_var mapping_;
  VOQTrnImageMappingGraphicMaterial* material_ = nullptr;
  VOQITrnImageMapping::TrnIMBlendMode blend_mode_ = VOQITrnImageMapping::TrnIMBlendNone;
  TileList tiles_;  // one reference on each image
  VOQTrnImageMappingTexturePartitionner::Partition_t partition_;
  VOQISpecObject* terrain_ = nullptr;  // counted
  bool disabling_ambiance_ = true;
  VOQMathBox2D part_box_;
};
