#pragma once
// The base of the geometric modeler's attributes: small objects that a geometry carries,
// found by the identifier of their class. An attribute is reference counted (a new one
// has one reference, its creator's); attaching it to a geometry hands that reference to
// the geometry, which releases it when the attribute is removed or the geometry is
// destroyed.
//
// Classes derive from VOQZEKAttribute (or VOQZEKStreamAttribute for attributes stored with
// documents), give their class a static VOQZEKAttrId _UAID, register it with
// _UAID.SecureInit (naming the parent's identifier, after registering the parent), and
// override GetZEKAttrId and GetAttributeDef.
#include <atomic>
#include <iosfwd>

#include "VOQTypes.h"
#include "VOQZEKAttrId.h"
#include "VOQZEKVirtual.h"

class VOQExtClonableManager;
class VOQGeometry;
class VOQIZEKObject;

class VOQZEKAttribute : public VOQZEKVirtual {
 public:
  VOQZEKAttribute() = default;
  // A copy has one reference and belongs to no object.
  VOQZEKAttribute(const VOQZEKAttribute&);
  VOQZEKAttribute& operator=(const VOQZEKAttribute&);
  ~VOQZEKAttribute() override;

  // Non-zero when attributes of the class are stored with documents (from the definition).
  virtual int IsPersistent() const;
  virtual const VOQZEKAttrId* GetZEKAttrId() const;
  // 0 when both attributes are of the same class; otherwise the order of their identifier names.
  virtual int Compare(const VOQZEKAttribute* other) const;
  // Non-zero when the modeler's cloning of an object reports this attribute to the clone.
  virtual int IsClonableAttribute() const;
  // Called by the cloning of `source` into `target` for each clonable attribute of source:
  // answers the attribute that target then carries, or null. The base copies nothing.
  virtual VOQZEKAttribute* ReportClonableAttributes(VOQExtClonableManager* manager, VOQIZEKObject* source,
                                                    VOQIZEKObject* target);
  // Writes the class and identifier names.
  virtual void Dump(std::ostream& out) const;
  virtual int IsDirty() const;
  virtual VOQZEKAttributeDef* GetAttributeDef() const;
  virtual ULONG AddRef();
  virtual ULONG Release();
  // Called by the geometry that attaches (the geometry) or detaches (null) the attribute.
  virtual void PutObject(VOQGeometry* object);
  // Called when the topology of the attribute's object changes; attributes that cache
  // values computed from it drop them. The base keeps nothing.
  virtual void InvalidateExtendedCachesOnTopology();

  // The geometry the attribute is attached to, or null.
  VOQGeometry* GetObject() const { return object_; }

  // Runs the factory registered for `id`: a new attribute with one reference, or null when
  // the identifier is not registered, its class is abstract, memory is exhausted or the
  // fault point "VOQZEKAttribute::CreateAttribute" is armed.
  static VOQZEKAttribute* CreateAttribute(const VOQZEKAttrId* id);

  static VOQZEKAttrId _UAID;
  // Registers "VOQZEKAttribute" (abstract, the root). Answers 1 once registered.
  static short VOQZEKAttrIdSecureInit();

 private:
  std::atomic<ULONG> count_{1};
  VOQGeometry* object_ = nullptr;
};
