/*
 * Recovers a texture image from the labelled items a material writes to a stream, and checks its
 * size before handing it over. Read goes through the stream once, forwards: ReadLabelled looks for
 * one label after another, and Skip passes over the items in between. Upright works later on the
 * stored pixels and leaves them as they are.
 */
#include "VOQHostMaterialTexture.h"

#include <algorithm>

#include "VOQGraphicMaterial.h"
#include "VOQHostError.h"
#include "VOQZEKStream.h"

namespace {

using Type = VOQZEKStream::ItemType;

// Reads the next item whatever its label.
void Skip(VOQZEKStream& stream, Type type) {
  std::uint16_t u16;
  std::int32_t i32;
  double d;
  unsigned char c;
  std::string s;
  // The loop in ReadLabelled relies on the read made here to move the position on, so an item type
  // added to the stream needs its own case.
  switch (type) {
    case Type::UShort: stream.ReadUShort(u16, ""); break;
    case Type::Long: stream.ReadLong(i32, ""); break;
    case Type::Double: stream.ReadDouble(d, ""); break;
    case Type::UChar: stream.ReadUChar(c, ""); break;
    case Type::String: stream.ReadString(s, ""); break;
  }
}

// Reads on to the first item labelled `label` (a reader asked with a label reads only an
// item of that label) and reads it into `value`; false when there is none.
template <class Value, class Reader>
bool ReadLabelled(VOQZEKStream& stream, const char* label, Type type, Value& value, Reader read) {
  while (stream.GetReadPosition() < stream.GetNbItems()) {
    Type next{};
    // The position counts the items already read, so the next item is number position + 1.
    if (FAILED(stream.GetItemType(stream.GetReadPosition() + 1, next))) return false;
    // The type is compared first, so `read` is tried only on an item of its own type. When the
    // label differs, the item is still unread and Skip passes over it.
    if (next == type && SUCCEEDED((stream.*read)(value, label))) return true;
    Skip(stream, next);
  }
  return false;
}

}  // namespace

VOQHostMaterialTexture VOQHostMaterialTexture::Read(const VOQGraphicMaterial& material) {
  VOQZEKStream stream;
  if (material.Stream(stream) != S_OK || stream.GetNbItems() == 0)
    throw VOQHostError("the material applied to the terrain keeps no texture");
  VOQHostMaterialTexture t;
  std::int32_t width = 0, height = 0, bytes = 0;
  std::string pixels;
  // The order of these calls matters: a search never goes back, so a width written before the
  // class would be missed. The first label not found ends the chain.
  const bool read = ReadLabelled(stream, "class", Type::String, t.className, &VOQZEKStream::ReadString) &&
                    ReadLabelled(stream, "texture width", Type::Long, width, &VOQZEKStream::ReadLong) &&
                    ReadLabelled(stream, "texture height", Type::Long, height, &VOQZEKStream::ReadLong) &&
                    ReadLabelled(stream, "texture bytes per pixel", Type::Long, bytes, &VOQZEKStream::ReadLong) &&
                    ReadLabelled(stream, "texture pixels", Type::String, pixels, &VOQZEKStream::ReadString);
  if (!read || width < 1 || height < 1 || (bytes != 3 && bytes != 4))
    throw VOQHostError("the material applied to the terrain (" + t.className + ") holds no texture image");
  // Each factor is widened before multiplying, since the product can exceed an int: 40000 x 40000
  // x 3 is 4,800,000,000 bytes. Upright counts on this exact match, with no padding between rows.
  if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(bytes))
    throw VOQHostError("the texture of the material applied to the terrain is damaged: its pixels do not fill it");
  t.width = width;
  t.height = height;
  t.bytesPerPixel = bytes;
  t.pixels.assign(pixels.begin(), pixels.end());
  return t;
}

std::vector<std::uint8_t> VOQHostMaterialTexture::Upright() const {
  const std::size_t row = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
  std::vector<std::uint8_t> upright(pixels.size());
  // With a height of 3, result rows 0, 1 and 2 come from stored rows 2, 1 and 0; the bytes within
  // a row keep their order.
  for (int r = 0; r < height; ++r)
    std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - r)), row,
                upright.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(r)));
  return upright;
}
