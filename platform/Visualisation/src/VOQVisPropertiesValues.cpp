/*
 * Stores display properties together with a bit mask, held_, of those that were set. Each setter
 * checks its value before it stores it and marks the bit; each getter returns E_FAIL and leaves
 * its output alone while the bit is missing. CopyValue moves a single property from one object to
 * another, which lets VOQVisPropertiesExt merge values and defaults. No method here clears a bit
 * again.
 */
#include "VOQVisPropertiesValues.h"

#include "VOQVisPropertyType.h"

namespace {
// Defined only for types 0 to 31, since a wider shift of a 32-bit value is undefined; Holds tests
// the range first. Type 3 gives the mask 8.
constexpr unsigned int Bit(int type) { return 1u << static_cast<unsigned int>(type); }
}  // namespace

HRESULT VOQVisPropertiesValues::SetColor(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha) {
  // All four channels are checked before the first is written, so a refused colour leaves the old
  // one whole. Alpha is apart from the opacity property, and GetColor does not return it.
  if (red > 255 || green > 255 || blue > 255 || alpha > 255) return E_INVALIDARG;
  rgb_[0] = red;
  rgb_[1] = green;
  rgb_[2] = blue;
  alpha_ = alpha;
  held_ |= Bit(VOQVPColor);
  return S_OK;
}

HRESULT VOQVisPropertiesValues::GetColor(unsigned int& red, unsigned int& green, unsigned int& blue) const {
  if (!Holds(VOQVPColor)) return E_FAIL;
  red = rgb_[0];
  green = rgb_[1];
  blue = rgb_[2];
  return S_OK;
}

HRESULT VOQVisPropertiesValues::SetOpacity(unsigned int opacity) {
  if (opacity > 255) return E_INVALIDARG;
  opacity_ = opacity;
  held_ |= Bit(VOQVPOpacity);
  return S_OK;
}

HRESULT VOQVisPropertiesValues::GetOpacity(unsigned int& opacity) const {
  if (!Holds(VOQVPOpacity)) return E_FAIL;
  opacity = opacity_;
  return S_OK;
}

HRESULT VOQVisPropertiesValues::SetSymbolType(VOQSymbolType symbol) {
  // Relies on the enumerators lying between these two in value.
  if (symbol < VOQSymbolCross || symbol > VOQSymbolFullSquare2) return E_INVALIDARG;
  symbol_ = symbol;
  held_ |= Bit(VOQVPSymbol);
  return S_OK;
}

// An integer outside the enumeration is caught by the range check in SetSymbolType.
HRESULT VOQVisPropertiesValues::SetSymbol(int symbol) { return SetSymbolType(static_cast<VOQSymbolType>(symbol)); }

HRESULT VOQVisPropertiesValues::GetSymbolType(VOQSymbolType& symbol) const {
  if (!Holds(VOQVPSymbol)) return E_FAIL;
  symbol = symbol_;
  return S_OK;
}

HRESULT VOQVisPropertiesValues::SetLineType(unsigned int lineType) {
  // Zero is the only value refused; there is no upper limit.
  if (lineType == 0) return E_INVALIDARG;
  lineType_ = lineType;
  held_ |= Bit(VOQVPLineType);
  return S_OK;
}

HRESULT VOQVisPropertiesValues::GetLineType(unsigned int& lineType) const {
  if (!Holds(VOQVPLineType)) return E_FAIL;
  lineType = lineType_;
  return S_OK;
}

HRESULT VOQVisPropertiesValues::SetWidth(unsigned int width) {
  if (width == 0) return E_INVALIDARG;
  width_ = width;
  held_ |= Bit(VOQVPWidth);
  return S_OK;
}

HRESULT VOQVisPropertiesValues::GetWidth(unsigned int& width) const {
  if (!Holds(VOQVPWidth)) return E_FAIL;
  width = width_;
  return S_OK;
}

HRESULT VOQVisPropertiesValues::SetShowAttr(int show) {
  if (show != 0 && show != 1) return E_INVALIDARG;
  show_ = show;
  held_ |= Bit(VOQVPShow);
  return S_OK;
}

HRESULT VOQVisPropertiesValues::GetShowAttr(int& show) const {
  if (!Holds(VOQVPShow)) return E_FAIL;
  show = show_;
  return S_OK;
}

bool VOQVisPropertiesValues::Holds(int type) const {
  return type >= 0 && type < 32 && (held_ & Bit(type)) != 0;
}

// Returns false and changes nothing when `from` lacks the property. Other properties of this
// object keep their values and bits.
bool VOQVisPropertiesValues::CopyValue(int type, const VOQVisPropertiesValues& from) {
  if (!from.Holds(type)) return false;
  switch (type) {
    case VOQVPColor:
      for (int k = 0; k < 3; ++k) rgb_[k] = from.rgb_[k];
      // Alpha belongs to the colour and travels with it.
      alpha_ = from.alpha_;
      break;
    case VOQVPOpacity:
      opacity_ = from.opacity_;
      break;
    case VOQVPSymbol:
      symbol_ = from.symbol_;
      break;
    case VOQVPLineType:
      lineType_ = from.lineType_;
      break;
    case VOQVPWidth:
      width_ = from.width_;
      break;
    case VOQVPShow:
      show_ = from.show_;
      break;
    // Leaves before the bit is marked, so a type without storage here cannot become held.
    default:
      return false;
  }
  held_ |= Bit(type);
  return true;
}
