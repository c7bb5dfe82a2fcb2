#pragma once
// The identifier of an attribute class. Each attribute class has one static VOQZEKAttrId
// (its _UAID); the registration (SecureInit) enters the class into the attribute registry,
// after which VOQZEKAttribute::CreateAttribute(&_UAID) makes attributes of the class and
// geometric objects find their attribute of the class by identifier.
//
// The constructor is constexpr, so every identifier is constant-initialised: a registration
// running from any static initialiser finds its parent's identifier already usable, whatever
// the order in which files are initialised. Destroying an identifier (unloading its module)
// detaches its factory from the definition, so nothing calls into an unloaded module; the
// definition itself stays registered.
#include "VOQZEKAttributeDef.h"

class VOQZEKAttrId {
 public:
  constexpr VOQZEKAttrId() = default;
  ~VOQZEKAttrId();
  VOQZEKAttrId(const VOQZEKAttrId&) = delete;
  VOQZEKAttrId& operator=(const VOQZEKAttrId&) = delete;

  // Registers the class `className` under the identifier name `idName`, with the parent
  // class of identifier `parent` (null for a root; the parent must be registered first),
  // `persistent` non-zero when its attributes are stored with documents, the factory
  // (null for an abstract class) and flags kept as given. `def` receives the definition.
  // A second call on a registered identifier changes nothing and gives the same definition.
  // A definition of the same identifier name made before (by a module loaded earlier) is
  // bound to this identifier and receives the new factory.
  // Answers 1 when the identifier is registered on return; 0 when the names are missing, the
  // parent is not registered, or a live identifier already holds the name.
  short SecureInit(const char* className, const char* idName, const VOQZEKAttrId* parent, int persistent,
                   VOQZEKAttributeFactory factory, short flags, VOQZEKAttributeDef*& def);

  bool IsRegistered() const { return def_ != nullptr; }
  const VOQZEKAttributeDef* GetDef() const { return def_; }
  // The identifier name; empty before the registration.
  const char* GetName() const;
  // True when both identify the same registered class.
  bool IsSame(const VOQZEKAttrId* other) const;
  // True when the class of this identifier is that of `other` or derives from it.
  bool IsAKindOf(const VOQZEKAttrId* other) const;

  // The live identifier registered under `idName` (what a document reader uses to make the
  // attributes it reads), or null.
  static const VOQZEKAttrId* Find(const char* idName);

 private:
  VOQZEKAttributeDef* def_ = nullptr;
};
