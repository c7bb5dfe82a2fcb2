#pragma once
// The class of the features that containers make from catalog types.
#include "VOQISpecObject.h"

class VOQSpecObjectImpl : public VOQISpecObject {
  VOQDeclareClass
 public:
  VOQSpecObjectImpl(const char* lateType, const VOQFeatureCatalog::Type* definition, const char* catalog)
      : VOQISpecObject(lateType, definition, catalog) {}
};
