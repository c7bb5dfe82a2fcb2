#pragma once
// The steps that the two shader pipelines of the image mappings share (the display's
// VOQTrnImageMappingShaderManager and the drawings' VOQTrnImageMappingServices::
// UpdateTextureShaders): placing an image's corners in the part frame, reading an image's
// copy, cutting an image into tiles no larger than the graphics card's textures, making and
// applying the material, its colours and its sampler parameters, and deleting the copies.
// Internal to the module.
#include <array>
#include <functional>
#include <set>
#include <vector>

#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQMathPoint2D.h"
#include "VOQMathTransformation2D.h"
#include "VOQString.h"
#include "IVisTexture.h"

class VOQGraphicMaterial;
class VOQPixelImage;
class VOQTrnImageMappingGraphicMaterial;

namespace VOQTrnImageMappingShaderSteps {

// The owner name of every material the image mappings apply to a terrain.
inline constexpr const char* kOwner = "VOQTrnImageMappingVisu";

// Makes a new material (white diffuse colour) and applies it to `terrain` under kOwner in
// place of the one applied there before (removed with scope 0, applied with scope 2, the
// terrain's surface properties given 9). Null (nothing applied) without a terrain, without
// its VOQIGraphicMaterial, or when the material cannot be made or applied. The caller holds
// the one reference answered; the terrain holds its own.
VOQTrnImageMappingGraphicMaterial* CreateTextureMaterial(VOQISpecObject* terrain);
// The same for a material the caller made (its diffuse colour set white): false, nothing
// applied, without terrain, material or the terrain's VOQIGraphicMaterial, or when the
// terrain refuses the material.
bool ApplyTextureMaterial(VOQISpecObject* terrain, VOQGraphicMaterial* material);

// Deletes each path, in order, that is not empty and names an existing file.
void DeleteTemporaryFiles(const std::vector<VOQUnicodeString>& paths);

// Whether `terrain` shows its own point colours: a cloud body, the cloud settings'
// optimised display mode 1, the colour mode among the body's display modes, and a polygon
// cell with point colours. False for a null terrain.
bool IsInColoredMode(VOQISpecObject* terrain);

// Sets "ColoredMode", "ObjectColor" (the terrain's colour and opacity over 255, default 190,
// 155, 105, 255) and "BlendVal" (0.5 for blend mode 1, else 0) where the shader has them.
void SetMaterialColors(VOQGraphicMaterial& material, VOQISpecObject* terrain, int blendMode);

// The rotation of the images' corners into the part frame: by the mapping's azimuth about
// the origin when it exceeds the angle tolerance of the mapping's model scale, else none.
// E_UNEXPECTED without the knowledge scale services.
struct Placement {
  bool rotate = false;
  VOQMathTransformation2D rotation;
};
HRESULT PreparePlacement(VOQITrnImageMapping* mapping, Placement& placement);

// Image i's upper-left and lower-right corners in the part frame: R(c - axes) + shifts.
// The failing getter's status (outputs untouched) when a value cannot be read.
// A point of the images' frame in the part frame: R(p - axes) + shifts.
VOQMathPoint2D PlacePoint(VOQITrnImageMapping* mapping, const Placement& placement, double x, double y);

HRESULT PlaceImage(VOQITrnImageMapping* mapping, int i, const Placement& placement, double& xUL, double& yUL,
                   double& xLR, double& yLR);

// The image of the copy at `path`: through the raster services (scaled to 8 bits) when its
// samples are wider than 8 bits and stay within a sixteenth of their range, else through the
// platform's reader. Null when it cannot be read. The caller holds the reference.
VOQPixelImage* LoadImage(const VOQUnicodeString& path);

// Cuts `image` into tiles of at most GetMaxTextureSize() pixels a side, column blocks
// outside, row blocks inside; `rectangle` (x at the left edge, x at the right edge, y at the
// lower edge, y at the upper edge) is shared out in proportion. Each tile is handed to `take`
// (which receives the caller's reference on the sub-image). E_FAIL for a null image or when
// a tile cannot be cut (the earlier tiles handed over); S_OK, no tile, for an image less than
// a pixel wide.
HRESULT CutTiles(VOQPixelImage* image, const std::array<float, 4>& rectangle,
                 const std::function<void(VOQPixelImage*, const std::array<float, 4>&)>& take);

// The next sampler number from `s` on that is not in `skipped`.
int NextSampler(int s, const std::set<int>& skipped);

// Gives sampler or layer `s` the tile's rectangle ("TerrainMinMax_<s>": x at the first
// column, y at the first row, x at the end column, y at the end row) and, when `texture` is
// not null, the texture ("ColorMapTexture<s>"), each only where the shader has it.
void SetTileParameters(VOQGraphicMaterial& material, int s, const std::array<float, 4>& rectangle,
                       const IVisTexturePtr& texture);

// Sets "NbTerrains" to `count`.
void SetNbTerrains(VOQGraphicMaterial& material, int count);

// The progress text of the shader pipelines.
VOQUnicodeString ProgressText();

}  // namespace VOQTrnImageMappingShaderSteps
