#pragma once
// A texture of the host's graphics card: one image, or an array of layers of one size and
// format, of 8-bit texels, rows bottom-up (row 0 is the lower edge, as in VOQPixelImage).
// Made by VisTextureFactory; handled through counted handles (IVisTexturePtr).
//
// Formats (GetFormat): 3 RGB, 4 RGBA, the number of bytes per texel. A texture made from
// pixel images keeps their texels (a copy: the images can go). A texture that lives only on
// the card (CreateTextureGPUOnly) is a render target: the offscreen renderer draws into it
// (createGPUSupport) and IVisTextureExporter reads it back; its texels are made on first
// use, transparent black, so that making one costs nothing until something is drawn.
//
// The options given at creation (mipmaps, compression, levels) are recorded; the stand-in
// samples every texture bilinearly from its one level.
#include <cstdint>
#include <vector>

#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class IVisTexture : public VOQBaseUnknown {
  VOQDeclareClass
 public:
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetNbLayers() const { return static_cast<int>(layers_.size()); }
  int GetFormat() const { return format_; }
  bool IsGPUOnly() const { return gpuOnly_; }
  bool HasMipmaps() const { return mipmaps_; }
  bool IsCompressed() const { return compressed_; }
  int GetNbLevels() const { return levels_; }

  // The texels of layer `layer` (0 to GetNbLayers() - 1): height rows of width texels of
  // GetFormat() bytes, bottom-up; null outside. A render target's are made here when needed.
  const std::uint8_t* GetTexels(int layer) const;
  std::uint8_t* GetTexels(int layer);

 private:
  friend class VisTextureFactory;
  IVisTexture(int width, int height, int format) : width_(width), height_(height), format_(format) {}
  ~IVisTexture() override = default;
  std::uint8_t* Layer(int layer) const;

  int width_;
  int height_;
  int format_;
  bool gpuOnly_ = false;
  bool mipmaps_ = false;
  bool compressed_ = false;
  int levels_ = 1;
  // Texels per layer; those of a render target are made on first use.
  mutable std::vector<std::vector<std::uint8_t>> layers_;
};
using IVisTexturePtr = VOQVar<IVisTexture>;
