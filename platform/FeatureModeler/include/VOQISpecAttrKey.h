#pragma once
// A key of one attribute of a feature type: the attribute's name and value type. Keys are
// looked up by name through VOQISpecAttrAccess::GetAttrKey and can be used on every feature
// whose type declares an attribute of that name.
#include "VOQBaseUnknown.h"
#include "VOQSpecAttrType.h"
#include "VOQVar.h"

class VOQISpecAttrKey : public VOQBaseUnknown {
  VOQDeclareInterface(VOQISpecAttrKey)
 public:
  virtual const char* GetName() const = 0;
  virtual VOQSpecAttrType GetType() const = 0;
};
VOQDeclareHandle(VOQISpecAttrKey);
