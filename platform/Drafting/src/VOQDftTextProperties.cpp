/*
 * Stores the font, anchoring and frame settings of a text. Setters with a limited range refuse a
 * value outside it with E_INVALIDARG and keep the earlier one, so the drawing code can use the
 * values without checks.
 */
#include "VOQDftTextProperties.h"

#include <cmath>

VOQImplementClass(VOQDftTextProperties, TypeOfClass_Implementation, VOQIDftTextProperties, "")

namespace {
bool Flag(int v) { return v == 0 || v == 1; }
}  // namespace

VOQDftTextProperties* VOQDftTextProperties::Create() { return new VOQDftTextProperties(); }

// The generator computes a column and a row from this number: 1 is the top left, 3 the bottom left
// and 9 the bottom right.
HRESULT VOQDftTextProperties::SetAnchorPoint(int anchor) {
  if (anchor < 1 || anchor > 9) return E_INVALIDARG;
  anchor_ = anchor;
  return S_OK;
}

HRESULT VOQDftTextProperties::SetJustification(int justification) {
  if (justification < 1 || justification > 3) return E_INVALIDARG;
  justification_ = justification;
  return S_OK;
}

HRESULT VOQDftTextProperties::SetFontSize(double size) {
  // Character width and frame margin are multiples of the size, so zero is refused as well.
  if (!std::isfinite(size) || !(size > 0.0)) return E_INVALIDARG;
  size_ = size;
  return S_OK;
}

// Any value is accepted; TextAttributes has it decoded into colour and opacity.
HRESULT VOQDftTextProperties::SetFontColor(int rgba) {
  rgba_ = rgba;
  return S_OK;
}

HRESULT VOQDftTextProperties::SetFontName(const VOQUnicodeString& name) {
  font_ = name;
  return S_OK;
}

HRESULT VOQDftTextProperties::SetBold(int bold) {
  if (!Flag(bold)) return E_INVALIDARG;
  bold_ = bold;
  return S_OK;
}

HRESULT VOQDftTextProperties::SetItalic(int italic) {
  if (!Flag(italic)) return E_INVALIDARG;
  italic_ = italic;
  return S_OK;
}

HRESULT VOQDftTextProperties::SetFrame(int frame) {
  if (!Flag(frame)) return E_INVALIDARG;
  frame_ = frame;
  return S_OK;
}
