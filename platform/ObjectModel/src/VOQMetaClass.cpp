/*
 * Keeps the process-wide registry of meta classes and answers questions about their inheritance.
 * Named ones are found or made through RetrieveOrMake, while those built directly with new get a
 * registry block but no name entry. IsAKindOf and Implements climb the base_ links, so a chain
 * must never loop; SetParentLateType checks this when a late type gets its parent afterwards. One
 * mutex guards both the name map and the block list.
 */
#include "VOQMetaClass.h"

#include "VOQAssert.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

namespace {

// Every meta class ever made, and the named ones by name. Meta classes are never freed:
// a module's dictionary entries and statics point at them until it is unloaded, and a
// module loaded again retrieves the same ones.
struct MetaRegistry {
  std::mutex mutex;
  std::map<std::string, VOQMetaClass*, std::less<>> byName;
  std::vector<void*> blocks;
};

MetaRegistry& Registry() {
  // Never deleted, so code that runs while statics are being destroyed still finds the registry.
  static MetaRegistry* registry = new MetaRegistry;
  return *registry;
}

std::string Copy(const char* s) { return s ? std::string(s) : std::string(); }

}  // namespace

VOQMetaClass::VOQMetaClass(const char* name, int kind, const VOQMetaClass* base,
                           const char* lateType, const char* module, std::size_t size,
                           const IID* iid)
    : name_(Copy(name)), kind_(kind), base_(base), lateType_(Copy(lateType)),
      module_(Copy(module)), size_(size) {
  if (iid) {
    iid_ = *iid;
    hasIID_ = true;
  }
}

// The interface's meta class becomes the base, so Implements also accepts the interfaces it
// derives from; the late type and module come from the implementation class.
VOQMetaClass::VOQMetaClass(const IID& iid, const char* interfaceName,
                           const VOQMetaClass* interfaceMeta,
                           const VOQMetaClass* implementationMeta, int kind)
    : name_(Copy(interfaceName)), kind_(kind), base_(interfaceMeta),
      lateType_(implementationMeta ? implementationMeta->lateType_ : std::string()),
      module_(implementationMeta ? implementationMeta->module_ : std::string()),
      size_(0), iid_(iid), hasIID_(true), implementation_(implementationMeta) {}

void* VOQMetaClass::operator new(std::size_t size) {
  void* p = std::malloc(size);
  if (!p) throw std::bad_alloc();
  MetaRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  r.blocks.push_back(p);
  return p;
}

// The language also calls this when a constructor throws after operator new, so the block must
// leave the list before it is freed.
void VOQMetaClass::operator delete(void* p) {
  MetaRegistry& r = Registry();
  {
    std::lock_guard lock(r.mutex);
    std::erase(r.blocks, p);
  }
  std::free(p);
}

int VOQMetaClass::IsAKindOf(const char* name) const {
  if (!name) return 0;
  for (const VOQMetaClass* m = this; m; m = m->base_)
    if (m->name_ == name) return 1;
  return 0;
}

bool VOQMetaClass::Implements(const IID& iid) const {
  for (const VOQMetaClass* m = this; m; m = m->base_)
    if (m->hasIID_ && m->iid_ == iid) return true;
  return false;
}

void VOQMetaClass::SetExtensionOf(const VOQMetaClass* lateType) {
  if (lateType) SetExtensionOf(lateType->GetName());
}

void VOQMetaClass::SetExtensionOf(const char* lateTypeName) {
  if (!lateTypeName || !*lateTypeName) return;
  if (std::find(extensionOf_.begin(), extensionOf_.end(), lateTypeName) == extensionOf_.end())
    extensionOf_.emplace_back(lateTypeName);
}

// Looks only at this class's own declarations; unlike IsAKindOf, it does not climb to the bases.
bool VOQMetaClass::Extends(const char* lateTypeName) const {
  if (!lateTypeName) return false;
  if (lateType_ == lateTypeName) return true;
  return std::find(extensionOf_.begin(), extensionOf_.end(), lateTypeName) != extensionOf_.end();
}

namespace {
template <class Make>
VOQMetaClass* RetrieveOrMake(const char* name, Make make) {
  if (!name || !*name) return nullptr;
  MetaRegistry& r = Registry();
  {
    std::lock_guard lock(r.mutex);
    if (auto it = r.byName.find(name); it != r.byName.end()) return it->second;
  }
  // The lock must be released here: make calls VOQMetaClass::operator new, which takes the same
  // non-recursive mutex and would deadlock.
  VOQMetaClass* meta = make();
  std::lock_guard lock(r.mutex);
  // Two threads may both miss the name and make a meta class; emplace keeps the first, and both
  // callers get that one.
  return r.byName.emplace(meta->GetName(), meta).first->second;
}
}  // namespace

VOQMetaClass* fct_RetrieveMetaObject(const char* name, int kind, const VOQMetaClass* base,
                                     const char* lateType, const char* module, std::size_t size) {
  return RetrieveOrMake(name, [&] { return new VOQMetaClass(name, kind, base, lateType, module, size); });
}

VOQMetaClass* VOQInterfaceMetaObject(const char* name, const IID& iid, const VOQMetaClass* base) {
  return RetrieveOrMake(name, [&] {
    return new VOQMetaClass(name, TypeOfClass_Interface, base, "", "VOQPlatform", 0, &iid);
  });
}

VOQMetaClass* fct_FindMetaObject(const char* name) {
  if (!name) return nullptr;
  MetaRegistry& r = Registry();
  std::lock_guard lock(r.mutex);
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

bool VOQMetaClass::SetParentLateType(const VOQMetaClass* parent) {
  if (!parent || parent == base_) return true;
  // A parent, once set, is not replaced. If B derives from A, giving A the parent B is refused,
  // because B is already a kind of A and the climb would never end.
  if (base_ || parent->IsAKindOf(GetName())) return false;
  base_ = parent;
  return true;
}

VOQMetaClass* VOQDeclareLateType(const char* name, const char* parent) {
  const VOQMetaClass* base = (parent && *parent) ? fct_FindMetaObject(parent) : nullptr;
  if (parent && *parent && !base) base = VOQDeclareLateType(parent, nullptr);
  // An existing type comes back unchanged and base is ignored, so the parent is attached
  // separately below. Declaring B under an unknown A first makes A without a parent; a later
  // declaration of A under C can then still link A to C.
  VOQMetaClass* type = fct_RetrieveMetaObject(name, TypeOfClass_Implementation, base, name, "VOQPlatform", 0);
  if (type && base && !type->SetParentLateType(base)) __OmyAssertionFailed("ObjectModel/src/VOQMetaClass", __LINE__);
  return type;
}
