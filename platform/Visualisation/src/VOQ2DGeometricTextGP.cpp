/*
 * Estimates the box of a 2D text from its height and character count, without measuring a font,
 * and turns it about the text's position. GetBoxCorners works in doubles, and
 * GetBoundingBoxCorners narrows its result to floats.
 */
#include "VOQ2DGeometricTextGP.h"

#include <cmath>
#include <numbers>

VOQImplementClass(VOQ2DGeometricTextGP, TypeOfClass_Implementation, VOQGraphicPrimitive, "")

namespace {
// The advance of one character, as a fraction of the text's height.
constexpr double kAdvance = 0.6;
}  // namespace

// A null position places the text at the origin.
VOQ2DGeometricTextGP::VOQ2DGeometricTextGP(const float position[2], const VOQUnicodeString& text, float height,
                                           int anchor, int mode, int flags, VOQFont* font, int fontStyle,
                                           float angleDegrees, double limit, double scale, double offset,
                                           int option1, int option2)
    : position_{position ? position[0] : 0.0f, position ? position[1] : 0.0f},
      text_(text),
      height_(height),
      anchor_(anchor),
      font_(font),
      angle_(angleDegrees),
      values_{mode, flags, fontStyle, limit, scale, offset, option1, option2} {}

int VOQ2DGeometricTextGP::GetCharacterCount() const {
  // Continuation bytes (10xxxxxx) belong to the character before them.
  int n = 0;
  // The two bytes C3 A9 count once: C3 & C0 is C0, while A9 & C0 is 80.
  for (unsigned char c : text_.str())
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::array<double, 8> VOQ2DGeometricTextGP::GetBoxCorners() const {
  const double h = height_;
  // Four characters at height 10 give a length of 0.6 * 10 * 4 = 24.
  const double length = kAdvance * h * GetCharacterCount();
  // Corners relative to the position before the turn: c1 on the position, or the box centred.
  double x0 = 0.0, y0 = 0.0;
  // With that length the centred box starts at (-12, -5); other anchor values start it at (0, 0).
  if (anchor_ == 1) {
    x0 = -0.5 * length;
    y0 = -0.5 * h;
  }
  const double local[4][2] = {{x0, y0}, {x0 + length, y0}, {x0 + length, y0 + h}, {x0, y0 + h}};
  const double a = static_cast<double>(angle_) * std::numbers::pi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  std::array<double, 8> corners{};
  for (int k = 0; k < 4; ++k) {
    // At 90 degrees the local corner (24, 0) lands at the position plus (0, 24).
    corners[2 * k] = position_[0] + c * local[k][0] - s * local[k][1];
    corners[2 * k + 1] = position_[1] + s * local[k][0] + c * local[k][1];
  }
  return corners;
}

void VOQ2DGeometricTextGP::GetBoundingBoxCorners(float corners[8]) const {
  if (!corners) return;
  const std::array<double, 8> box = GetBoxCorners();
  for (int k = 0; k < 8; ++k) corners[k] = static_cast<float>(box[k]);
}
