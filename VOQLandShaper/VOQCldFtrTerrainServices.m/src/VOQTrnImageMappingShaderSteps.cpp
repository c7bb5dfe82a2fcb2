/*
 * Holds the separate steps for turning mapped images into shader input: placing, loading, cutting
 * and filling material parameters. PreparePlacement must succeed before PlaceImage, which uses its
 * rotation for both corners of an image. LoadImage and CutTiles then produce the tiles, handed one
 * at a time to the caller's function, and SetTileParameters writes each rectangle and texture
 * under a numbered name. The functions keep no state between calls; results travel through return
 * values, output arguments and the callback.
 */
#include "VOQTrnImageMappingShaderSteps.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "VOQCldBody.h"
#include "VOQCldDisplayModes.h"
#include "VOQCldGenServices.h"
#include "VOQCldPolygon.h"
#include "VOQCldSettings.h"
#include "VOQGlobalFunctions2.h"
#include "VOQGraphicMaterial.h"
#include "VOQICldDisplayModesEdit.h"
#include "VOQIVisProperties.h"
#include "VOQMathConstants.h"
#include "VOQMsgCatalog.h"
#include "VOQPixelImage.h"
#include "VOQTrnGdalPrivateServices.h"
#include "VOQVisGeomType.h"
#include "VOQVisPropertiesValues.h"
#include "VOQVisPropertyType.h"
#include "VisTextureFactory.h"

namespace VOQTrnImageMappingShaderSteps {

namespace {

// Numbered("TerrainMinMax_", 3) gives "TerrainMinMax_3".
std::string Numbered(const char* name, int k) { return name + std::to_string(k); }

}  // namespace

// True only if the optimized display mode is 1, the Colors mode is set and at least one polygon
// has point colours. The scan over the cells comes last because it is the costly part, and it
// stops at the first match; the list counts from 1.
bool IsInColoredMode(VOQISpecObject* terrain) {
  if (!terrain) return false;
  VOQCldBody* body = VOQCldGenServices::GetCldBody(VOQISpecObject_var(terrain));
  if (!body) return false;
  VOQCldSettings* settings = VOQCldSettings::GetCldSettings();
  if (!settings || settings->GetDisplayOptimizedMode() != 1) return false;
  VOQICldDisplayModesEdit_var edit(body);
  VOQCldDisplayModes modes;
  if (!edit || FAILED(edit->GetDisplayModes(modes)) || !modes.IsSet(VOQCldDisplayModes::Colors)) return false;
  VOQListPtrVOQCldCell cells;
  body->GetAllCells(cells, VOQCldPolygon::TypeCode, 1);
  for (int k = 1; k <= cells.Size(); ++k)
    if (auto* polygon = dynamic_cast<VOQCldPolygon*>(cells[k]); polygon && polygon->GetNbPointColors() > 0) return true;
  return false;
}

// Each parameter is written only when its index is above 0, so one function serves shaders that
// declare different sets of them.
void SetMaterialColors(VOQGraphicMaterial& material, VOQISpecObject* terrain, int blendMode) {
  if (const int index = material.getParameter("ColoredMode"); index > 0)
    material.setParameterFloat(index, IsInColoredMode(terrain) ? 1.0f : 0.0f);
  if (const int index = material.getParameter("ObjectColor"); index > 0) {
    unsigned int red = 190, green = 155, blue = 105, alpha = 255;
    if (VOQIVisProperties_var properties = VOQBaseUnknown_var(terrain)) {
      VOQVisPropertiesValues colour;
      if (FAILED(properties->GetPropertiesAtt(colour, VOQVPColor, VOQVPMesh)) ||
          FAILED(colour.GetColor(red, green, blue))) {
        // The defaults are restored because a failed GetColor could have changed some components.
        // Red 190 reaches the shader as 190 / 255, about 0.745.
        red = 190;
        green = 155;
        blue = 105;
      }
      VOQVisPropertiesValues opacity;
      if (FAILED(properties->GetPropertiesAtt(opacity, VOQVPOpacity, VOQVPMesh)) ||
          FAILED(opacity.GetOpacity(alpha)))
        alpha = 255;
    }
    const float values[4] = {static_cast<float>(red / 255.0), static_cast<float>(green / 255.0),
                             static_cast<float>(blue / 255.0), static_cast<float>(alpha / 255.0)};
    material.setParameterColor(index, values);
  }
  if (const int index = material.getParameter("BlendVal"); index > 0)
    material.setParameterFloat(index, blendMode == VOQITrnImageMapping::TrnIMBlendHalf ? 0.5f : 0.0f);
}

HRESULT PreparePlacement(VOQITrnImageMapping* mapping, Placement& placement) {
  VOQIScalesServices_var scales = VOQGlobalFunctions2::GetScalesServices();
  if (!scales) return E_UNEXPECTED;
  double degrees = 0.0;
  mapping->GetAzimuth(degrees);
  const double azimuth = degrees * VOQPI / 180.0;
  // An azimuth within the angular tolerance counts as none: the rotation is left unset and
  // PlacePoint must test rotate before using it. The comparison is in radians, so 90 degrees is
  // tested as about 1.571.
  placement.rotate = std::fabs(azimuth) > scales->GetTolerance(mapping).GetAngularTolerance();
  if (placement.rotate) placement.rotation = VOQMathTransformation2D::Rotation(VOQMathPoint2D(0.0, 0.0), azimuth);
  return S_OK;
}

// Subtracts the axis position, rotates about the origin, then adds the shift; since the rotation
// is about (0, 0), changing this order would move the point. Without rotation, x = 105 with a
// first axis of 100 and a shift of 2 gives 7.
VOQMathPoint2D PlacePoint(VOQITrnImageMapping* mapping, const Placement& placement, double x, double y) {
  double a1 = 0.0, a2 = 0.0, s1 = 0.0, s2 = 0.0;
  mapping->GetFirstAxis(a1);
  mapping->GetSecondAxis(a2);
  mapping->GetFirstAxisOriginShift(s1);
  mapping->GetSecondAxisOriginShift(s2);
  VOQMathPoint2D p(x - a1, y - a2);
  if (placement.rotate) p = placement.rotation * p;
  return VOQMathPoint2D(p.GetX() + s1, p.GetY() + s2);
}

HRESULT PlaceImage(VOQITrnImageMapping* mapping, int i, const Placement& placement, double& xUL, double& yUL,
                   double& xLR, double& yLR) {
  double corners[4] = {};
  // All four getters run, in order, before the loop looks at the results. The first failure is
  // returned and the output arguments stay untouched.
  for (HRESULT hr : {mapping->GetUpperLeftX(i, corners[0]), mapping->GetUpperLeftY(i, corners[1]),
                     mapping->GetLowerRightX(i, corners[2]), mapping->GetLowerRightY(i, corners[3])})
    if (FAILED(hr)) return hr;
  const VOQMathPoint2D ul = PlacePoint(mapping, placement, corners[0], corners[1]);
  const VOQMathPoint2D lr = PlacePoint(mapping, placement, corners[2], corners[3]);
  xUL = ul.GetX();
  yUL = ul.GetY();
  xLR = lr.GetX();
  yLR = lr.GetY();
  return S_OK;
}

// Files whose colours are not full range go through GDAL, the others through the ordinary loader.
// The result may be null, which the caller must check, and otherwise the caller releases it.
VOQPixelImage* LoadImage(const VOQUnicodeString& path) {
  bool fullRange = true;
  VOQTrnGdalPrivateServices::CheckColorRange(path, fullRange);
  VOQPixelImage* image = nullptr;
  if (!fullRange) VOQTrnGdalPrivateServices::LoadImageUsingGDAL(path, image);
  else image = VOQPixelImage::CreateFromFile(VOQString(path.str()), 0, 0);
  return image;
}

// Cuts the image into pieces no larger than the maximum texture size and gives each its share of
// the rectangle. The receiver of take becomes responsible for releasing the tile. If a piece can't
// be created, those already handed over remain with the receiver. An image without width or height
// yields no tiles and still succeeds.
HRESULT CutTiles(VOQPixelImage* image, const std::array<float, 4>& r,
                 const std::function<void(VOQPixelImage*, const std::array<float, 4>&)>& take) {
  if (!image) return E_FAIL;
  int w = 0, h = 0;
  image->GetSize(w, h);
  const int m = VisTextureFactory::GetMaxTextureSize();
  if (w < 1) return S_OK;
  // Computed in float, as the rectangles the shaders compare with are.
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  for (int x = 0; x < w; x += m) {
    // The last piece is shortened to the image edge: a width of 5000 with a limit of 2048 gives 0
    // to 2048, 2048 to 4096 and 4096 to 5000.
    const int x2 = std::min(x + m, w);
    for (int y = 0; y < h; y += m) {
      const int y2 = std::min(y + m, h);
      VOQPixelImage* tile = image->CreateSubImage(x, y, x2, y2);
      if (!tile) return E_FAIL;
      // With x from 100 to 200, a width of 4096 and a limit of 2048, the pieces cover 100 to 150
      // and 150 to 200. Neighbours compute their common edge with the same expression, so no gap
      // opens between them. Pixel row 0 falls on r[2], the lower y.
      take(tile, {r[0] + (r[1] - r[0]) * static_cast<float>(x) / fw, r[0] + (r[1] - r[0]) * static_cast<float>(x2) / fw,
                  r[2] + (r[3] - r[2]) * static_cast<float>(y) / fh, r[2] + (r[3] - r[2]) * static_cast<float>(y2) / fh});
    }
  }
  return S_OK;
}

// Returns s itself when it isn't skipped. There is no upper limit here, so the caller must check
// the result against its own.
int NextSampler(int s, const std::set<int>& skipped) {
  while (skipped.count(s)) ++s;
  return s;
}

void SetTileParameters(VOQGraphicMaterial& material, int s, const std::array<float, 4>& r,
                       const IVisTexturePtr& texture) {
  if (const int index = material.getParameter(Numbered("TerrainMinMax_", s).c_str()); index > 0) {
    // Reorders the rectangle from x, x, y, y to lower corner then upper corner, sent as the four
    // components of a colour parameter.
    const float values[4] = {r[0], r[2], r[1], r[3]};
    material.setParameterColor(index, values);
  }
  if (!texture) return;
  if (const int index = material.getParameter(Numbered("ColorMapTexture", s).c_str()); index > 0)
    material.SetParameterTexture(index, texture);
}

// The count is of tiles, so one image cut into four adds four.
void SetNbTerrains(VOQGraphicMaterial& material, int count) {
  material.setParameterFloat(material.getParameter("NbTerrains"), static_cast<float>(count));
}

VOQUnicodeString ProgressText() { return VOQMsgCatalog::BuildMessage("VOQTrnImageMappingFtr", "Shadding.Mapping"); }

}  // namespace VOQTrnImageMappingShaderSteps
