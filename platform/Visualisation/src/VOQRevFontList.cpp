/*
 * Gives access to one shared font list and maps generic family names, ignoring case, to short
 * ones: "MONOSPACE" becomes "Mono", while an unknown name comes back unchanged. Callers must
 * expect a null list when the fault point is hit.
 */
#include "VOQRevFontList.h"

#include <strings.h>

#include "VOQFaultPoints.h"

VOQRevFontList* VOQRevFontList::sGetRevFontList() {
  if (VOQFaultPoints::Hit("VOQRevFontList::sGetRevFontList")) return nullptr;
  static VOQRevFontList list;
  return &list;
}

VOQString VOQRevFontList::ShortName(const VOQString& name) const {
  struct Alias {
    const char* name;
    const char* family;
  };
  static constexpr Alias kKnown[] = {{"Sans", "Sans"},       {"sans-serif", "Sans"}, {"Serif", "Serif"},
                                     {"Mono", "Mono"},       {"monospace", "Mono"}};
  for (const Alias& alias : kKnown)
    if (strcasecmp(name.ConvertToChar(), alias.name) == 0) return VOQString(alias.family);
  return name;
}
