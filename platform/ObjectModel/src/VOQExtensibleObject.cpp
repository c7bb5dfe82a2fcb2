#include "VOQExtensibleObject.h"

#include <algorithm>

#include "VOQDictionary.h"

VOQExtensibleObject::VOQExtensibleObject(const char* lateType)
    : lateType_(fct_FindMetaObject(lateType) ? fct_FindMetaObject(lateType)
                                            : VOQDeclareLateType(lateType, nullptr)) {}

VOQExtensibleObject::~VOQExtensibleObject() { ReleaseExtensions(); }

const char* VOQExtensibleObject::GetLateType() const { return lateType_ ? lateType_->GetName() : ""; }

bool VOQExtensibleObject::IsOfLateType(const char* name) const {
  return lateType_ && lateType_->IsAKindOf(name);
}

HRESULT VOQExtensibleObject::QueryInterface(const IID& iid, void** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (QueryOwnInterface(iid, out) == S_OK) return S_OK;
  if (releasing_ || removed_) return E_NOINTERFACE;
  for (const VOQMetaClass* t = lateType_; t; t = t->GetBase()) {
    for (const VOQDictionaryEntry& e : VOQDictionary::Find(t->GetName(), iid)) {
      if (VOQBaseUnknown* p = e.create(this, nullptr)) {
        *out = p;
        return S_OK;
      }
    }
  }
  return E_NOINTERFACE;
}

ULONG VOQExtensibleObject::Release() {
  ULONG n = --refCount_;
  if (n == 0) {
    // Extensions go first, while the object is whole; the count stays up meanwhile so that
    // their destructors may take and drop references to the object.
    refCount_ = 1;
    ReleaseExtensions();
    delete this;
  }
  return n;
}

VOQBaseUnknown* VOQExtensibleObject::FindExtension(const VOQMetaClass* cls) const {
  for (const Extension& e : extensions_)
    if (e.cls == cls) return e.impl;
  return nullptr;
}

void VOQExtensibleObject::AddExtension(const VOQMetaClass* cls, VOQBaseUnknown* impl) {
  extensions_.push_back({cls, impl});
}

VOQBaseUnknown* VOQExtensibleObject::FindKeptTie(const IID& iid) const {
  for (const KeptTie& t : ties_)
    if (t.iid == iid) return t.tie;
  return nullptr;
}

void VOQExtensibleObject::KeepTie(const IID& iid, VOQBaseUnknown* tie) { ties_.push_back({iid, tie}); }

void VOQExtensibleObject::ForgetTie(VOQBaseUnknown* tie) {
  std::erase_if(ties_, [&](const KeptTie& t) { return t.tie == tie; });
}

bool VOQExtensibleObject::IsUnderConstruction(const VOQMetaClass* cls) const {
  return std::find(building_.begin(), building_.end(), cls) != building_.end();
}

void VOQExtensibleObject::ReleaseExtensions() {
  if (releasing_) return;
  releasing_ = true;
  removed_ = true;
  // Kept ties first (they point at implementation objects), then the implementations,
  // newest first.
  while (!ties_.empty()) {
    VOQBaseUnknown* tie = ties_.back().tie;
    ties_.pop_back();
    delete tie;
  }
  while (!extensions_.empty()) {
    VOQBaseUnknown* impl = extensions_.back().impl;
    extensions_.pop_back();
    // The extension shares our count, which stays above zero meanwhile, so its destructor
    // may still query this object.
    delete impl;
  }
  releasing_ = false;
}
