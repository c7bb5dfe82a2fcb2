/*
 * Tests descent by walking the parent chain from the definition itself, so a definition is a kind
 * of itself, and null matches nothing.
 */
#include "VOQZEKAttributeDef.h"

bool VOQZEKAttributeDef::IsAKindOf(const VOQZEKAttributeDef* other) const {
  if (!other) return false;
  for (const VOQZEKAttributeDef* d = this; d; d = d->parent_)
    if (d == other) return true;
  return false;
}
