/*
 * Copies layer 0 of a texture into a newly created pixel image, leaving null in the out parameter
 * on every failure.
 */
#include "IVisTextureExporter.h"

#include "VOQFaultPoints.h"
#include "VOQPixelImage.h"

HRESULT IVisTextureExporter::Export(const IVisTexturePtr& texture, VOQPixelImage*& image) {
  image = nullptr;
  if (!texture) return E_INVALIDARG;
  if (VOQFaultPoints::Hit("IVisTextureExporter::Export")) return E_FAIL;
  const std::uint8_t* texels = texture->GetTexels(0);
  const std::size_t bytes =
      static_cast<std::size_t>(texture->GetWidth()) * texture->GetHeight() * texture->GetFormat();
  // Four bytes a texel means RGBA; any other format value is taken as RGB.
  const auto format = texture->GetFormat() == 4 ? VOQPixelImage::Format::RGBA : VOQPixelImage::Format::RGB;
  image = VOQPixelImage::Create(format, texture->GetWidth(), texture->GetHeight(),
                                std::vector<std::uint8_t>(texels, texels + bytes));
  return image ? S_OK : E_FAIL;
}
