#pragma once
// Meta classes: the run-time description of interfaces, classes, late types and ties.
#include <memory>
#include <string>
#include <vector>

#include "VOQTypes.h"

class VOQMetaClass {
 public:
  // Class form: a class, a late type, or an interface (kind TypeOfClass_Interface, with iid).
  VOQMetaClass(const char* name, int kind, const VOQMetaClass* base, const char* lateType,
               const char* module, std::size_t size, const IID* iid = nullptr);
  // Tie form: the meta class of a tie class implementing an interface for an implementation class.
  VOQMetaClass(const IID& iid, const char* interfaceName, const VOQMetaClass* interfaceMeta,
               const VOQMetaClass* implementationMeta, int kind);

  // Meta classes live until the process ends: they are kept in the object model's registry,
  // so the memory of a meta class made by a module that is later unloaded is never lost.
  static void* operator new(std::size_t size);
  static void operator delete(void* p);

  const char* GetName() const { return name_.c_str(); }
  int GetKind() const { return kind_; }
  const VOQMetaClass* GetBase() const { return base_; }
  const char* GetLateType() const { return lateType_.c_str(); }
  const char* GetModuleName() const { return module_.c_str(); }
  std::size_t GetSize() const { return size_; }
  // The interface identifier of an interface or tie meta class; null for other classes.
  const IID* GetIID() const { return hasIID_ ? &iid_ : nullptr; }
  const VOQMetaClass* GetImplementationMeta() const { return implementation_; }

  // True when this meta class or one of its bases is named `name`.
  int IsAKindOf(const char* name) const;
  // True when this meta class or one of its bases is the interface `iid`.
  bool Implements(const IID& iid) const;

  // Declares that the class also extends the late type `lateType`. Idempotent.
  void SetExtensionOf(const VOQMetaClass* lateType);
  void SetExtensionOf(const char* lateTypeName);
  // True when the class extends late type `lateTypeName` (its own or one declared above).
  bool Extends(const char* lateTypeName) const;
  const std::vector<std::string>& GetExtensionsOf() const { return extensionOf_; }

  // Gives a late type without a parent its parent (a type first met before the host declared
  // it). Refused (false) when the type has another parent already or when it would make a cycle.
  bool SetParentLateType(const VOQMetaClass* parent);

 private:
  std::string name_;
  int kind_;
  const VOQMetaClass* base_;
  std::string lateType_;
  std::string module_;
  std::size_t size_;
  IID iid_{};
  bool hasIID_ = false;
  const VOQMetaClass* implementation_ = nullptr;
  std::vector<std::string> extensionOf_;
};

// Answers the meta class named `name`, creating it with the given description when the
// object model has none yet (a module loaded again finds the meta class it made before).
VOQMetaClass* fct_RetrieveMetaObject(const char* name, int kind, const VOQMetaClass* base,
                                     const char* lateType, const char* module, std::size_t size);
// Answers the meta class of interface `name`, made on first use.
VOQMetaClass* VOQInterfaceMetaObject(const char* name, const IID& iid, const VOQMetaClass* base);
// Answers the meta class (class or late type) named `name`, or null.
VOQMetaClass* fct_FindMetaObject(const char* name);

// Declares a late type of host objects (a feature type, a container type ...), with the
// late type it derives from (null or empty for none). Answers its meta class.
VOQMetaClass* VOQDeclareLateType(const char* name, const char* parent);
