#pragma once
// A component of the product structure: a PLM reference (a part, a product) or one of its
// occurrences. PLM entities are host objects of a late type, so other areas extend them
// through the dictionary: the geolocation services make a reference VOQIGLGeolocalisable.
#include "VOQExtensibleObject.h"
#include "VOQString.h"
#include "VOQVar.h"

class VOQIPLMComponent : public VOQExtensibleObject {
  VOQDeclareInterface(VOQIPLMComponent)
 public:
  // The name the component was made with.
  virtual VOQUnicodeString GetPLMName() const = 0;

 protected:
  explicit VOQIPLMComponent(const char* lateType) : VOQExtensibleObject(lateType) {}
};
VOQDeclareHandle(VOQIPLMComponent);
