#include "VOQFont.h"

namespace {
constexpr const char* kDefaultFont = "Sans";
}  // namespace

VOQFont* VOQFont::sGetFont(const VOQString& name, int) {
  // Kept for the life of the process: callers hold plain pointers to them.
  static VOQFont fonts[] = {{kDefaultFont, "sans-serif"}, {"Serif", "serif"}, {"Mono", "monospace"}};
  for (VOQFont& font : fonts)
    if (font.name_ == name) return &font;
  return nullptr;
}

VOQString VOQFont::sGetDefaultFont() { return VOQString(kDefaultFont); }
