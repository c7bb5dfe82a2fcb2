/*
 * Collects backgrounds in the order given and derives the clear colour of an image from the first
 * one.
 */
#include "VOQVisInfiniteEnvironment.h"

#include <algorithm>
#include <cmath>

#include "VOQFaultPoints.h"

VOQImplementClass(VOQVisInfiniteEnvironment, TypeOfClass_Implementation, VOQBaseUnknown, "")

VOQVisInfiniteEnvironment* VOQVisInfiniteEnvironment::Create() {
  if (VOQFaultPoints::Hit("VOQVisInfiniteEnvironment::Create")) return nullptr;
  return new VOQVisInfiniteEnvironment;
}

HRESULT VOQVisInfiniteEnvironment::AddBasicBackground(const VOQMathVector& direction,
                                                      const std::array<unsigned char, 4>& colour, float uniform) {
  // Zero is allowed and turns the colour black. Excluding negative and non-finite factors keeps
  // the conversion in GetClearColour within the range of a byte.
  if (!std::isfinite(uniform) || uniform < 0.0f) return E_INVALIDARG;
  backgrounds_.push_back({direction, colour, uniform});
  return S_OK;
}

std::array<unsigned char, 4> VOQVisInfiniteEnvironment::GetClearColour() const {
  if (backgrounds_.empty()) return {0, 0, 0, 0};
  const Background& b = backgrounds_.front();
  std::array<unsigned char, 4> c = b.colour;
  for (int k = 0; k < 3; ++k) {
    // Scales red, green and blue but not alpha: 200 with factor 0.5 gives 100, with factor 2 it
    // gives 400 and is capped at 255.
    const float v = std::min(255.0f, std::round(static_cast<float>(c[static_cast<std::size_t>(k)]) * b.uniform));
    c[static_cast<std::size_t>(k)] = static_cast<unsigned char>(v);
  }
  return c;
}
