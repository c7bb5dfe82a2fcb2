/*
 * Returns the object itself when it is of the named class or derives from it, otherwise null; an
 * explicit class name takes precedence over the metaclass.
 */
#include "VOQSysDynamicCast.h"

#include "VOQFaultPoints.h"

VOQBaseUnknown* VOQSysDynamicCast(const VOQMetaClass* meta, VOQBaseUnknown* object, const char* className) {
  const char* name = className ? className : meta ? meta->GetName() : nullptr;
  if (!object || !name || !*name || VOQFaultPoints::Hit("VOQSysDynamicCast")) return nullptr;
  return object->IsAKindOf(name) ? object : nullptr;
}
