#pragma once
// Makes the graphics card's textures (IVisTexture) from pixel images, and render targets.
//
// Sizes: a texture made from images has at most GetMaxTextureSize() texels along either side
// (16384 unless a test lowers it); a render target at most kMaxRenderTargetSide, whatever the
// lowered maximum (tests lower the maximum to make images tile, and still render).
//
// Every maker answers a handle holding one reference (the caller's), or a null handle; the
// texels are copied, so the images can be released afterwards. Cost: one copy of the texels.
#include "IVisTexture.h"

class VOQPixelImage;

class VisTextureFactory {
 public:
  static constexpr int kDefaultMaxTextureSize = 16384;
  static constexpr int kMaxRenderTargetSide = 16384;

  // The largest side of a texture made from images, in texels.
  static int GetMaxTextureSize();
  // Tests: sets that largest side (1 to kDefaultMaxTextureSize; other values are refused,
  // E_INVALIDARG). The value holds for the process until set again.
  static HRESULT SetMaxTextureSize(int size);

  // A texture of `image`'s texels, in its format. `mipmaps` and `compressed` are recorded.
  // Null for a null image or one larger than the maximum, or when the fault point
  // "VisTextureFactory::CreateTexture" is armed.
  static IVisTexturePtr CreateTexture(VOQPixelImage* image, bool mipmaps, bool compressed);
  // A texture array of `count` layers, layer k from images[k] (0 to count - 1), all of one
  // size and format. Null when count is below 1, an image is null, the images differ in size
  // or format, they are larger than the maximum, or the fault point
  // "VisTextureFactory::CreateTextureLayer" is armed.
  static IVisTexturePtr CreateTextureLayer(VOQPixelImage* const* images, int count, bool mipmaps, bool compressed);
  // A render target of width x height texels living on the card only (see IVisTexture.h).
  // `format` 3 RGB or 4 RGBA; `levels` (at least 1) recorded. Null for other formats, sides
  // outside 1 to kMaxRenderTargetSide, or when the fault point
  // "VisTextureFactory::CreateTextureGPUOnly" is armed.
  static IVisTexturePtr CreateTextureGPUOnly(int width, int height, int format, int levels);

 private:
  static IVisTexturePtr FromImages(VOQPixelImage* const* images, int count, bool mipmaps, bool compressed);
};
