#include "VOQColorConversion.h"

#include <algorithm>

namespace {
constexpr int kHLSMax = 240;
constexpr int kRGBMax = 255;

// One component from the two luminance levels n1 <= n2 and a hue on the 0-240 circle:
// rising over the first sixth, flat at n2 up to the half, falling to n1 at two thirds.
int HueToLevel(int n1, int n2, int hue) {
  if (hue < 0) hue += kHLSMax;
  if (hue > kHLSMax) hue -= kHLSMax;
  if (hue < kHLSMax / 6) return n1 + ((n2 - n1) * hue + kHLSMax / 12) / (kHLSMax / 6);
  if (hue < kHLSMax / 2) return n2;
  if (hue < kHLSMax * 2 / 3) return n1 + ((n2 - n1) * (kHLSMax * 2 / 3 - hue) + kHLSMax / 12) / (kHLSMax / 6);
  return n1;
}

int ToRGB(int level) { return std::clamp((level * kRGBMax + kHLSMax / 2) / kHLSMax, 0, kRGBMax); }
}  // namespace

void VOQConvertIntHSLToIntRGB(int hue, int saturation, int luminance, int& red, int& green, int& blue) {
  hue %= kHLSMax;
  if (hue < 0) hue += kHLSMax;
  const int s = std::clamp(saturation, 0, kHLSMax);
  const int l = std::clamp(luminance, 0, kHLSMax);
  if (s == 0) {
    red = green = blue = (l * kRGBMax) / kHLSMax;
    return;
  }
  const int high = l <= kHLSMax / 2 ? (l * (kHLSMax + s) + kHLSMax / 2) / kHLSMax : l + s - (l * s + kHLSMax / 2) / kHLSMax;
  const int low = 2 * l - high;
  red = ToRGB(HueToLevel(low, high, hue + kHLSMax / 3));
  green = ToRGB(HueToLevel(low, high, hue));
  blue = ToRGB(HueToLevel(low, high, hue - kHLSMax / 3));
}
