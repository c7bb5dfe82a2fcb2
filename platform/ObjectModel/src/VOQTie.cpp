#include "VOQTie.h"

#include "VOQAssert.h"
#include "VOQExtensibleObject.h"

VOQBaseUnknown* Tie_Link(VOQBaseUnknown* object, void*, const IID& iid) {
  auto* host = object ? dynamic_cast<VOQExtensibleObject*>(object->GetImpl()) : nullptr;
  if (!host) return nullptr;
  VOQBaseUnknown* tie = host->FindKeptTie(iid);
  if (tie) tie->AddRef();
  return tie;
}

void* Tie_Construct(VOQBaseUnknown* tie, const VOQMetaClass* tieMeta, VOQBaseUnknown** implWord, int,
                    VOQBaseUnknown* object, const char* implClassName, int, void* kept,
                    VOQClassCreator creator, void*, VOQBaseUnknown** ownerWord) {
  *implWord = nullptr;
  *ownerWord = nullptr;
  const VOQMetaClass* implMeta = fct_FindMetaObject(implClassName);
  // No implementation to be had (memory exhausted, a kind-1 class asked for another object):
  // the implementation word stays null and the creation function answers no tie.
  VOQBaseUnknown* impl = VOQAcquireImplementation(object, implMeta, creator);
  if (!impl) return kept;
  VOQBaseUnknown* owner = impl->GetImpl();
  if (tieMeta->GetKind() == TypeOfClass_TIEchain) {
    // A kept tie needs an object that keeps it.
    auto* host = dynamic_cast<VOQExtensibleObject*>(owner);
    if (!host) {
      __OmyAssertionFailed("ObjectModel/src/VOQTie", __LINE__);
      return kept;
    }
    host->KeepTie(*tieMeta->GetIID(), tie);
  }
  *implWord = impl;
  *ownerWord = owner;
  // A kind-6 tie keeps its object alive through its own count; a kind-7 tie shares the
  // object's count, and this is the reference handed to the caller.
  impl->AddRef();
  return kept ? kept : const_cast<VOQMetaClass*>(implMeta);
}

HRESULT Tie_Query(VOQBaseUnknown* tie, VOQBaseUnknown*, VOQBaseUnknown* owner, const VOQMetaClass* tieMeta,
                  int, const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (tieMeta->Implements(iid)) {
    *out = tie;
    tie->AddRef();
    return S_OK;
  }
  return owner ? owner->QueryInterface(iid, out) : E_NOINTERFACE;
}

ULONG Tie_AddRef(VOQBaseUnknown* impl, int tieKind, std::uint32_t* count) {
  // A kept tie lives as long as its object and shares its count.
  if (tieKind == TypeOfClass_TIEchain) return impl ? impl->AddRef() : 0;
  return ++*count;
}

ULONG Tie_Release(int* deleteFlag, VOQBaseUnknown** implWord, VOQBaseUnknown*, int tieKind,
                  std::uint32_t* count) {
  *deleteFlag = 0;
  if (tieKind == TypeOfClass_TIEchain) return *implWord ? (*implWord)->Release() : 0;
  ULONG n = --*count;
  if (n == 0) *deleteFlag = 1;
  return n;
}

void Tie_Destruct(VOQBaseUnknown* tie, VOQBaseUnknown** implWord, int tieKind, std::uint32_t) {
  VOQBaseUnknown* impl = *implWord;
  *implWord = nullptr;
  if (!impl) return;
  if (tieKind == TypeOfClass_TIEchain) {
    if (auto* host = dynamic_cast<VOQExtensibleObject*>(impl->GetImpl())) host->ForgetTie(tie);
  } else {
    impl->Release();
  }
}
