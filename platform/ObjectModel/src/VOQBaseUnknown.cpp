/*
 * Implements reference counting and interface lookup for objects that stand alone or extend
 * another one. The constructor takes the thread's pending binding as extended_, and from then on
 * AddRef and Release go to that object, so both share one count. QueryInterface tries the object's
 * own meta class first, then the extended object or, without one, the class dictionary.
 */
#include "VOQBaseUnknown.h"

#include <cstdlib>

#include "VOQDictionary.h"
#include "VOQExtensionBinding.h"
#include "VOQFaultPoints.h"

namespace {
std::atomic<long> g_live{0};
}

VOQBaseUnknown::VOQBaseUnknown() : extended_(VOQExtensionBinding::Take()) { ++g_live; }

VOQBaseUnknown::~VOQBaseUnknown() { --g_live; }

long VOQBaseUnknown::LiveCount() { return g_live.load(); }

VOQMetaClass* VOQBaseUnknown::MetaObject() {
  static VOQMetaClass* meta = VOQInterfaceMetaObject("VOQBaseUnknown", ClassId(), nullptr);
  return meta;
}

VOQMetaClass* VOQBaseUnknown::GetMetaObject() const { return MetaObject(); }

const char* VOQBaseUnknown::IsA() const { return GetMetaObject()->GetName(); }

int VOQBaseUnknown::IsAKindOf(const char* name) const { return GetMetaObject()->IsAKindOf(name); }

VOQBaseUnknown* VOQBaseUnknown::GetImpl(int) const {
  return extended_ ? extended_ : const_cast<VOQBaseUnknown*>(this);
}

ULONG VOQBaseUnknown::AddRef() {
  if (extended_) return extended_->AddRef();
  return ++refCount_;
}

ULONG VOQBaseUnknown::Release() {
  if (extended_) return extended_->Release();
  // The result stays in a local because no member may be read after the delete.
  ULONG n = --refCount_;
  if (n == 0) delete this;
  return n;
}

HRESULT VOQBaseUnknown::QueryOwnInterface(const IID& iid, void** out) {
  if (iid == ClassId() || GetMetaObject()->Implements(iid)) {
    *out = this;
    AddRef();
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT VOQBaseUnknown::QueryClassDictionary(const IID& iid, void** out) {
  // FindForClass answers a copy, so the dictionary's lock is not held while create runs.
  for (const VOQDictionaryEntry& e : VOQDictionary::FindForClass(GetMetaObject(), iid)) {
    if (VOQBaseUnknown* p = e.create(this, nullptr)) {
      *out = p;
      return S_OK;
    }
  }
  return E_NOINTERFACE;
}

HRESULT VOQBaseUnknown::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (QueryOwnInterface(iid, out) == S_OK) return S_OK;
  // An extension answers for its object: the object's own interfaces and its other extensions.
  if (extended_) return extended_->QueryInterface(iid, out);
  return QueryClassDictionary(iid, out);
}

void* VOQBaseUnknown::operator new(std::size_t size) noexcept {
  // As this operator is noexcept, a null answer makes the new expression yield null without
  // running the constructor.
  if (VOQFaultPoints::Hit("VOQBaseUnknown::operator new")) return nullptr;
  return std::malloc(size ? size : 1);
}

void VOQBaseUnknown::operator delete(void* p) noexcept { std::free(p); }
