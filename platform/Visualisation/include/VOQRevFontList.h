#pragma once
// The host's list of drawing fonts: it turns the name a feature or a standard gives a font
// into the short name of the font family it knows, the name VOQFont::sGetFont finds.
//
// Known names, compared without regard to case: the family names ("Sans", "Serif", "Mono"),
// and the generic names an SVG or CSS text gives them ("sans-serif", "serif", "monospace").
#include "VOQString.h"

class VOQRevFontList {
 public:
  // The process's list (owned by the platform, never freed); null when the fault point
  // "VOQRevFontList::sGetRevFontList" is armed.
  static VOQRevFontList* sGetRevFontList();

  // The family name of a known font name; any other name as given (the empty one included).
  VOQString ShortName(const VOQString& name) const;

  VOQRevFontList(const VOQRevFontList&) = delete;
  VOQRevFontList& operator=(const VOQRevFontList&) = delete;

 private:
  VOQRevFontList() = default;
};
