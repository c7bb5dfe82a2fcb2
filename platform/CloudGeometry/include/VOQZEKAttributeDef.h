#pragma once
// The registered description of an attribute class: its names, its parent, whether it is
// stored with documents, and the factory that makes a new attribute of the class.
//
// Definitions live until the process ends (they are kept in the attribute registry): the
// strings of a module that is unloaded are copied, and a module loaded again finds the
// definition it made before and binds its new factory to it.
#include <string>

class VOQZEKAttribute;
class VOQZEKAttrId;
using VOQZEKAttributeFactory = VOQZEKAttribute* (*)();

class VOQZEKAttributeDef {
 public:
  const char* GetClassName() const { return className_.c_str(); }
  const char* GetIdName() const { return idName_.c_str(); }
  const VOQZEKAttributeDef* GetParent() const { return parent_; }
  int IsPersistent() const { return persistent_; }
  short GetFlags() const { return flags_; }
  // Null for abstract classes, and once the identifier that registered the factory is gone
  // (its module was unloaded).
  VOQZEKAttributeFactory GetFactory() const { return factory_; }
  // True when this definition or one of its parents is `other`.
  bool IsAKindOf(const VOQZEKAttributeDef* other) const;

 private:
  friend class VOQZEKAttrId;
  VOQZEKAttributeDef() = default;
  std::string className_;
  std::string idName_;
  const VOQZEKAttributeDef* parent_ = nullptr;
  int persistent_ = 0;
  short flags_ = 0;
  VOQZEKAttributeFactory factory_ = nullptr;
  const VOQZEKAttrId* boundId_ = nullptr;
};
