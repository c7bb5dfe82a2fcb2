#pragma once
// A geometric object of the modeler as its attributes see it: the attribute look-up by
// identifier and the attach operation. Every geometry (cloud bodies, their cells, polyhedral
// bodies) answers it.
#include "VOQBaseUnknown.h"
#include "VOQVar.h"

class VOQZEKAttribute;
class VOQZEKAttrId;

class VOQIZEKObject : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIZEKObject)
 public:
  // The object's attribute of exactly the class `id`, not counted; null when it has none.
  virtual VOQZEKAttribute* GetAttribute(const VOQZEKAttrId* id) = 0;
  // Attaches `attribute`: 1 when attached, the object then owns the reference the caller
  // gave; 0 (the caller keeps its reference) for a null attribute, an attribute already
  // on an object, an object that already has an attribute of that class, and when the
  // fault point "VOQGeometry::PutAttribute" is armed.
  virtual int PutAttribute(VOQZEKAttribute* attribute) = 0;
  // Detaches and releases the attribute of class `id`: 1 when there was one, else 0.
  virtual int RemoveAttribute(const VOQZEKAttrId* id) = 0;
};
VOQDeclareHandle(VOQIZEKObject);
