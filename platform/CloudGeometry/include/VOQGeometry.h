#pragma once
// The base of everything a geometric factory makes: cloud bodies, their cells and the
// geometric modeler's topological bodies. A geometry is a host object of a late type (its
// class name, deriving from its base class's), so extensions can be registered for it in
// the dictionary; it answers VOQIZEKObject (attributes) through such an extension.
//
// Attributes: a geometry carries at most one attribute per attribute class, owns the
// reference it was given when attached, and releases every attribute when it is destroyed.
#include <vector>

#include "VOQExtensibleObject.h"
#include "VOQList.h"
#include "VOQMathBox.h"
#include "VOQVar.h"

class VOQGeoFactory;
class VOQZEKAttribute;
class VOQZEKAttrId;

class VOQGeometry : public VOQExtensibleObject {
  VOQDeclareClass
 public:
  // The factory the geometry was made in; null once the factory is gone or has removed it.
  // A cell answers the factory of the body it was made in.
  virtual VOQGeoFactory* GetFactory() const { return factory_; }

  // The smallest box holding the geometry; empty for an empty geometry.
  virtual VOQMathBox GetBoundingBox() const = 0;

  // The accuracy that the geometry's tessellation is made within, millimetres: the sag (the
  // largest distance between the geometry and its triangles or segments) and the step (the
  // largest edge length; 0 for no limit). Cloud geometry is its own points and triangles:
  // 0 and 0. A topological body answers the sag it records (VOQBody::GetSag) and step 0.
  virtual void GetSagAndStep(double& sag, double& step) const {
    sag = 0.0;
    step = 0.0;
  }

  // Attributes (see VOQIZEKObject for the contracts).
  VOQZEKAttribute* GetAttribute(const VOQZEKAttrId* id) const;
  int PutAttribute(VOQZEKAttribute* attribute);
  int RemoveAttribute(const VOQZEKAttrId* id);
  int GetNbAttributes() const { return static_cast<int>(attributes_.size()); }
  // Attribute i, 1 to GetNbAttributes(), in the order they were attached; null outside.
  VOQZEKAttribute* GetAttributeAt(int i) const;
  // The modeler's cloning of attributes: every clonable attribute of this geometry reports
  // itself to `target` (VOQZEKAttribute::ReportClonableAttributes). Answers the number of
  // attributes that target carries from it.
  int ReportClonableAttributesTo(VOQGeometry* target);

  // Tests: makes QueryInterface refuse `iid` on this object (and answer it again with false).
  void HideInterface(const IID& iid, bool hidden = true);
  HRESULT QueryInterface(const IID& iid, void** out) override;

 protected:
  // `lateType`: the class name of the most derived class, whose meta class the caller has
  // made (pass Class::MetaObject()->GetName()).
  VOQGeometry(const char* lateType, VOQGeoFactory* factory);
  ~VOQGeometry() override;
  // Tells the attributes that the topology changed.
  void InvalidateAttributeCaches();

 private:
  friend class VOQGeoFactory;
  VOQGeoFactory* factory_;
  std::vector<VOQZEKAttribute*> attributes_;
  std::vector<IID> hidden_;
};
VOQDeclareHandle(VOQGeometry);
VOQDeclareListPtr(VOQGeometry);
