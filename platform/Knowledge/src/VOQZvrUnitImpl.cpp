/*
 * Matches a text against one unit, respecting case only for the symbol, since mm and Mm are
 * different units.
 */
#include "VOQZvrUnitImpl.h"

#include <strings.h>

VOQImplementClass(VOQZvrUnitImpl, TypeOfClass_Implementation, VOQIZvrUnit, "")

bool VOQZvrUnitImpl::IsNamed(const std::string& text) const {
  // Otherwise an empty text would match a unit whose symbol is empty.
  if (text.empty()) return false;
  if (strcasecmp(text.c_str(), name_.c_str()) == 0 || text == symbol_) return true;
  for (const std::string& a : aliases_)
    if (strcasecmp(text.c_str(), a.c_str()) == 0) return true;
  return false;
}
