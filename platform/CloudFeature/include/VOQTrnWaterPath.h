#pragma once
// One water path of a watershed feature: the colour of a water drop and the points it ran
// through, from its start on the terrain downhill (model millimetres).
#include <cstdint>
#include <vector>

#include "VOQMathPoint.h"

struct VOQTrnWaterPath {
  // Red in the lowest byte, then green, then blue, then 255 in the highest.
  std::uint32_t color = 0;
  std::vector<VOQMathPoint> points;

  static constexpr std::uint32_t PackColor(unsigned char red, unsigned char green, unsigned char blue) {
    return std::uint32_t{red} | std::uint32_t{green} << 8 | std::uint32_t{blue} << 16 | std::uint32_t{255} << 24;
  }
};
