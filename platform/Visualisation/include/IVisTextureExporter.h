#pragma once
// Reads a texture of the graphics card back into a pixel image: what an offscreen render
// (VOQSupport::DrawSceneDirectly into a render target) leaves for the caller.
#include "IVisTexture.h"

class VOQPixelImage;

class IVisTextureExporter {
 public:
  // A new pixel image (the caller's one reference) of `texture`'s first layer: its size, its
  // format (RGB for 3, RGBA for 4), its rows bottom-up as they are. A render target never
  // drawn gives transparent black. S_OK; E_INVALIDARG for a null texture; E_FAIL (image
  // null) when the image cannot be made or the fault point "IVisTextureExporter::Export" is
  // armed. Cost: one copy of the texels.
  static HRESULT Export(const IVisTexturePtr& texture, VOQPixelImage*& image);
};
