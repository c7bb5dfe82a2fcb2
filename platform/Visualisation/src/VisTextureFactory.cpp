/*
 * Creates counted textures, either filled from pixel images with one layer per image or without
 * pixels for rendering on the GPU. Bad input gives an empty handle rather than an error code.
 * CreateTexture and CreateTextureLayer both end in FromImages, which checks all images before it
 * allocates. The adjustable size limit applies to textures from images, while GPU-only ones have
 * the fixed kMaxRenderTargetSide.
 */
#include "VisTextureFactory.h"

#include <atomic>

#include "VOQFaultPoints.h"
#include "VOQPixelImage.h"

namespace {

// Shared by all threads; a change affects textures created later, not existing ones.
std::atomic<int> g_maxTextureSize{VisTextureFactory::kDefaultMaxTextureSize};

bool FitsTexture(int width, int height) {
  // Read once, so that both sides are measured against the same limit even if it changes
  // meanwhile.
  const int max = VisTextureFactory::GetMaxTextureSize();
  return width >= 1 && height >= 1 && width <= max && height <= max;
}

// Adopts a new texture's only reference into a handle.
IVisTexturePtr Adopt(IVisTexture* texture) {
  IVisTexturePtr handle;
  handle.Attach(texture);
  return handle;
}

}  // namespace

int VisTextureFactory::GetMaxTextureSize() { return g_maxTextureSize.load(); }

HRESULT VisTextureFactory::SetMaxTextureSize(int size) {
  // The limit can be lowered and raised again, but not beyond the default.
  if (size < 1 || size > kDefaultMaxTextureSize) return E_INVALIDARG;
  g_maxTextureSize.store(size);
  return S_OK;
}

IVisTexturePtr VisTextureFactory::CreateTexture(VOQPixelImage* image, bool mipmaps, bool compressed) {
  if (VOQFaultPoints::Hit("VisTextureFactory::CreateTexture")) return {};
  // One image is passed as an array of one; a null image is caught by the test of images[0].
  return FromImages(&image, 1, mipmaps, compressed);
}

IVisTexturePtr VisTextureFactory::CreateTextureLayer(VOQPixelImage* const* images, int count, bool mipmaps,
                                                     bool compressed) {
  if (VOQFaultPoints::Hit("VisTextureFactory::CreateTextureLayer")) return {};
  return FromImages(images, count, mipmaps, compressed);
}

IVisTexturePtr VisTextureFactory::FromImages(VOQPixelImage* const* images, int count, bool mipmaps,
                                             bool compressed) {
  if (!images || count < 1 || !images[0]) return {};
  int width = 0, height = 0;
  images[0]->GetSize(width, height);
  const VOQPixelImage::Format format = images[0]->GetFormat();
  // Layers share one size and one format, so every further image must match the first.
  for (int k = 1; k < count; ++k) {
    int w = 0, h = 0;
    if (!images[k]) return {};
    images[k]->GetSize(w, h);
    if (w != width || h != height || images[k]->GetFormat() != format) return {};
  }
  // One check is enough, as all images have the size of the first.
  if (!FitsTexture(width, height)) return {};
  IVisTexturePtr texture = Adopt(new IVisTexture(width, height, static_cast<int>(format)));
  if (!texture) return {};
  texture->mipmaps_ = mipmaps;
  texture->compressed_ = compressed;
  // The numeric value of the format serves as bytes per pixel: 4 x 2 pixels with the value 3 make
  // 24 bytes. The cast comes first so that the product is computed in size_t.
  const std::size_t bytes = static_cast<std::size_t>(width) * height * static_cast<int>(format);
  texture->layers_.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k)
    texture->layers_[static_cast<std::size_t>(k)].assign(images[k]->GetPixels(), images[k]->GetPixels() + bytes);
  return texture;
}

// Accepts the formats 3 and 4 only. The single layer is created empty, and the number of levels is
// recorded without allocating anything for them here.
IVisTexturePtr VisTextureFactory::CreateTextureGPUOnly(int width, int height, int format, int levels) {
  if ((format != 3 && format != 4) || levels < 1 || width < 1 || height < 1 || width > kMaxRenderTargetSide ||
      height > kMaxRenderTargetSide || VOQFaultPoints::Hit("VisTextureFactory::CreateTextureGPUOnly"))
    return {};
  IVisTexturePtr texture = Adopt(new IVisTexture(width, height, format));
  if (!texture) return {};
  texture->gpuOnly_ = true;
  texture->levels_ = levels;
  texture->layers_.resize(1);
  return texture;
}
