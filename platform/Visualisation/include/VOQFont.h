#pragma once
// The fonts of the host's texts: a small fixed list, owned by the platform for the life of
// the process (callers never free a font).
//
//   name     drawn as (SVG generic family)
//   "Sans"   sans-serif   (the default font)
//   "Serif"  serif
//   "Mono"   monospace
//
// Every font has the same metrics: a text of n characters at height h is 0.6 h n long and
// h high (VOQ2DGeometricTextGP), so a text's box does not depend on its font.
#include "VOQString.h"

class VOQFont {
 public:
  // The font named `name` (exact, case-sensitive match), or null for any other name,
  // the empty one included. `style` is the host's choice among a font's styles; every
  // font of the stand-in has one style, whatever the value.
  static VOQFont* sGetFont(const VOQString& name, int style = 0);
  // The name of the default font ("Sans"), which sGetFont always finds.
  static VOQString sGetDefaultFont();

  const VOQString& GetName() const { return name_; }
  // The generic family an SVG viewer draws the font with.
  const char* GetFamily() const { return family_; }

  VOQFont(const VOQFont&) = delete;
  VOQFont& operator=(const VOQFont&) = delete;

 private:
  VOQFont(const char* name, const char* family) : name_(name), family_(family) {}
  VOQString name_;
  const char* family_;
};
