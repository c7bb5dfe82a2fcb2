/*
 * Lets single interfaces of a reference be switched off at run time: QueryInterface refuses hidden
 * ids before the normal lookup of VOQExtensibleObject runs.
 */
#include "VOQPLMNavReference.h"

#include <algorithm>

VOQImplementClass(VOQPLMNavReference, TypeOfClass_Implementation, VOQIPLMNavReference, "VOQPLMReference")

VOQPLMNavReference::VOQPLMNavReference(const VOQUnicodeString& name)
    : VOQIPLMNavReference("VOQPLMReference"), name_(name) {}

VOQPLMNavReference::~VOQPLMNavReference() = default;

VOQPLMNavReference* VOQPLMNavReference::Create(const VOQUnicodeString& name) { return new VOQPLMNavReference(name); }

void VOQPLMNavReference::HideInterface(const IID& iid) {
  // Hiding does not nest: an id hidden twice is held once, and one ShowInterface brings it back.
  if (std::find(hidden_.begin(), hidden_.end(), iid) == hidden_.end()) hidden_.push_back(iid);
}

void VOQPLMNavReference::ShowInterface(const IID& iid) { std::erase(hidden_, iid); }

HRESULT VOQPLMNavReference::QueryInterface(const IID& iid, void** out) {
  // A null `out` goes on to the base call even for a hidden id, as there is nowhere to store the
  // null.
  if (out && std::find(hidden_.begin(), hidden_.end(), iid) != hidden_.end()) {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  return VOQExtensibleObject::QueryInterface(iid, out);
}
