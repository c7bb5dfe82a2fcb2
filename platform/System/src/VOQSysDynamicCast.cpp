#include "VOQSysDynamicCast.h"

VOQBaseUnknown* VOQSysDynamicCast(const VOQMetaClass* meta, VOQBaseUnknown* object, const char* className) {
  const char* name = className ? className : meta ? meta->GetName() : nullptr;
  if (!object || !name || !*name) return nullptr;
  return object->IsAKindOf(name) ? object : nullptr;
}
