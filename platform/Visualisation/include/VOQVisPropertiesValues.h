#pragma once
// A set of visual property values, read from or written to an object through
// VOQIVisProperties. Each value is either held or not: a new set holds none, a setter makes
// its value held, and a getter answers S_OK with the value when it is held, E_FAIL (outputs
// untouched) when it is not.
#include "VOQSymbolType.h"
#include "VOQTypes.h"

class VOQVisPropertiesValues {
 public:
  // Red, green, blue (0 to 255) and alpha (0 clear to 255 opaque).
  HRESULT SetColor(unsigned int red, unsigned int green, unsigned int blue, unsigned int alpha = 255);
  HRESULT GetColor(unsigned int& red, unsigned int& green, unsigned int& blue) const;
  // 0 clear to 255 opaque.
  HRESULT SetOpacity(unsigned int opacity);
  HRESULT GetOpacity(unsigned int& opacity) const;
  HRESULT SetSymbolType(VOQSymbolType symbol);
  HRESULT GetSymbolType(VOQSymbolType& symbol) const;
  // The symbol as its stored integer (a VOQSymbolType value, as features keep it);
  // E_INVALIDARG, nothing held, for another value.
  HRESULT SetSymbol(int symbol);
  // From 1; E_INVALIDARG for 0.
  HRESULT SetLineType(unsigned int lineType);
  HRESULT GetLineType(unsigned int& lineType) const;
  HRESULT SetWidth(unsigned int width);
  HRESULT GetWidth(unsigned int& width) const;
  // 1 shown, 0 hidden; E_INVALIDARG for another value.
  HRESULT SetShowAttr(int show);
  HRESULT GetShowAttr(int& show) const;

  // Whether the value of property kind `type` (a VOQVisPropertyType) is held.
  bool Holds(int type) const;
  // Copies the value of property kind `type` from `from` when `from` holds it; answers
  // whether it did.
  bool CopyValue(int type, const VOQVisPropertiesValues& from);

 private:
  unsigned int held_ = 0;  // bit k: the value of property kind k is held
  unsigned int rgb_[3] = {0, 0, 0};
  unsigned int alpha_ = 255;
  unsigned int opacity_ = 255;
  VOQSymbolType symbol_ = VOQSymbolCross;
  unsigned int lineType_ = 1;
  unsigned int width_ = 1;
  int show_ = 1;
};
