#pragma once
// VOQIZEKObject of every geometry: a platform extension of the late type "VOQGeometry" that
// forwards the attribute operations to the geometry it extends.
#include "VOQIZEKObject.h"

class VOQZEKObjectImpl : public VOQIZEKObject {
  VOQDeclareClass
 public:
  VOQZEKAttribute* GetAttribute(const VOQZEKAttrId* id) override;
  int PutAttribute(VOQZEKAttribute* attribute) override;
  int RemoveAttribute(const VOQZEKAttrId* id) override;
};
