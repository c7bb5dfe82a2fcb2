/*
 * Gives out a texture's texel layers, allocating each one as zeros the first time it is asked for;
 * a layer number out of range yields null.
 */
#include "IVisTexture.h"

VOQImplementClass(IVisTexture, TypeOfClass_Implementation, VOQBaseUnknown, "")

std::uint8_t* IVisTexture::Layer(int layer) const {
  if (layer < 0 || layer >= GetNbLayers()) return nullptr;
  std::vector<std::uint8_t>& texels = layers_[static_cast<std::size_t>(layer)];
  if (texels.empty()) texels.assign(static_cast<std::size_t>(width_) * height_ * format_, 0);
  return texels.data();
}

const std::uint8_t* IVisTexture::GetTexels(int layer) const { return Layer(layer); }

std::uint8_t* IVisTexture::GetTexels(int layer) { return Layer(layer); }
