#pragma once
// An RGBA picture: `height` rows of `width` pixels, 4 bytes each (red, green, blue, alpha;
// alpha 0 clear to 255 opaque, colours not premultiplied), row after row from the top (the
// north edge of a VOQSceneFrame).
#include <cstdint>
#include <vector>

struct VOQSceneImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* At(int row, int column) const {
    return rgba.data() + 4 * (static_cast<std::size_t>(row) * width + column);
  }
  // True when rgba holds exactly 4 width height bytes.
  bool IsWhole() const {
    return width >= 0 && height >= 0 && rgba.size() == 4 * static_cast<std::size_t>(width) * height;
  }
};
