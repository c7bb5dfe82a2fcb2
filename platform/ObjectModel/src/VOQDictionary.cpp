#include "VOQDictionary.h"

#include <algorithm>
#include <mutex>

#include "VOQAssert.h"
#include "VOQExtensibleObject.h"
#include "VOQExtensionBinding.h"

namespace {
struct DictionaryStore {
  std::mutex mutex;
  std::vector<VOQDictionaryEntry> entries;
};
DictionaryStore& Store() {
  static DictionaryStore* store = new DictionaryStore;
  return *store;
}
}  // namespace

VOQFillDictionary::VOQFillDictionary(const VOQMetaClass* classMeta, const VOQMetaClass* interfaceMeta,
                                     VOQCreationFunction create, void*, int) {
  if (!classMeta || !interfaceMeta || !create) return;
  DictionaryStore& s = Store();
  std::lock_guard lock(s.mutex);
  s.entries.push_back({classMeta, interfaceMeta, create, this});
}

VOQFillDictionary::~VOQFillDictionary() {
  DictionaryStore& s = Store();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.entries, [this](const VOQDictionaryEntry& e) { return e.owner == this; });
}

namespace {
template <class Accept>
std::vector<VOQDictionaryEntry> Select(const IID& iid, Accept accept) {
  std::vector<VOQDictionaryEntry> found;
  DictionaryStore& s = Store();
  std::lock_guard lock(s.mutex);
  for (const VOQDictionaryEntry& e : s.entries) {
    const IID* id = e.interfaceMeta->GetIID();
    if (id && *id == iid && accept(e.classMeta)) found.push_back(e);
  }
  return found;
}
}  // namespace

std::vector<VOQDictionaryEntry> VOQDictionary::Find(const char* lateType, const IID& iid) {
  // Extensions declared with SetExtensionOf count as of that late type, evaluated now;
  // kind-1 classes are reached only through their own objects.
  return Select(iid, [&](const VOQMetaClass* c) {
    return c->GetKind() != TypeOfClass_Implementation && c->Extends(lateType);
  });
}

std::vector<VOQDictionaryEntry> VOQDictionary::FindForClass(const VOQMetaClass* classMeta, const IID& iid) {
  return Select(iid, [&](const VOQMetaClass* c) { return c == classMeta; });
}

std::vector<VOQDictionaryEntry> VOQDictionary::All() {
  DictionaryStore& s = Store();
  std::lock_guard lock(s.mutex);
  return s.entries;
}

VOQBaseUnknown* VOQAcquireImplementation(VOQBaseUnknown* object, const VOQMetaClass* cls,
                                         VOQClassCreator creator) {
  if (!object || !cls) return nullptr;
  VOQBaseUnknown* base = object->GetImpl();
  // Kind 1: the dictionary never makes such an object; only an object of the class answers.
  if (cls->GetKind() == TypeOfClass_Implementation)
    return base->GetMetaObject() == cls ? base : nullptr;
  auto* host = dynamic_cast<VOQExtensibleObject*>(base);
  if (!host || !creator) return nullptr;
  if (VOQBaseUnknown* impl = host->FindExtension(cls)) return impl;
  // A constructor that asks its own object for an interface of its own class would make a
  // second implementation for the same object, and so on without end: refuse it.
  if (host->IsUnderConstruction(cls)) {
    __OmyAssertionFailed("ObjectModel/src/VOQDictionary", __LINE__);
    return nullptr;
  }
  VOQBaseUnknown* impl = nullptr;
  {
    VOQExtensibleObject::ConstructionMark mark(host, cls);
    VOQExtensionBinding bind(host);
    impl = creator();
  }
  if (!impl) return nullptr;
  host->AddExtension(cls, impl);
  return impl;
}

VOQBaseUnknown* ToCreateBOA(VOQBaseUnknown* object, void*, const VOQMetaClass* cls, const IID& iid,
                            VOQClassCreator creator) {
  VOQBaseUnknown* impl = VOQAcquireImplementation(object, cls, creator);
  if (!impl) return nullptr;
  // Only the implementation's own class may answer here: falling through to the object
  // would come back to this entry.
  if (!(iid == VOQBaseUnknown::ClassId()) && !impl->GetMetaObject()->Implements(iid)) return nullptr;
  impl->AddRef();
  return impl;
}
