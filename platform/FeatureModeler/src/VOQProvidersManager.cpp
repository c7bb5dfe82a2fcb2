/*
 * Keeps a list of provider objects, each stored under the interface it was added for. Adding and
 * removing both ask the provider for that interface first and compare the resulting pointers, so
 * an entry is identified by interface and pointer together.
 */
#include "VOQProvidersManager.h"

#include <algorithm>

VOQImplementClass(VOQProvidersManager, TypeOfClass_Implementation, VOQIProviders, "VOQNull")

VOQProvidersManager::VOQProvidersManager() : VOQIProviders() {}

VOQProvidersManager::~VOQProvidersManager() { Clear(); }

HRESULT VOQProvidersManager::AddProvider(const IID& iid, VOQBaseUnknown* provider) {
  if (!provider) return E_INVALIDARG;
  void* out = nullptr;
  if (FAILED(provider->QueryInterface(iid, &out)) || !out) return E_INVALIDARG;
  VOQBaseUnknown_var asked;
  // QueryInterface hands out a counted reference; Attach takes it over, so the early return below
  // releases it too.
  asked.Attach(static_cast<VOQBaseUnknown*>(out));
  // The same provider may be entered under several interfaces, but once under each: a repeat
  // answers S_FALSE and leaves the list unchanged.
  for (const Entry& e : entries_)
    if (e.iid == iid && e.provider.get() == asked.get()) return S_FALSE;
  entries_.push_back({iid, asked});
  return S_OK;
}

HRESULT VOQProvidersManager::RemoveProvider(const IID& iid, VOQBaseUnknown* provider) {
  if (!provider) return E_FAIL;
  void* out = nullptr;
  if (FAILED(provider->QueryInterface(iid, &out)) || !out) return E_FAIL;
  VOQBaseUnknown_var asked;
  asked.Attach(static_cast<VOQBaseUnknown*>(out));
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.iid == iid && e.provider.get() == asked.get(); });
  if (it == entries_.end()) return E_FAIL;
  entries_.erase(it);
  return S_OK;
}

HRESULT VOQProvidersManager::ListProviders(const IID& iid, VOQListValVOQBaseUnknown_var& providers) {
  // Matches are appended to what the caller's list already holds; finding none is still S_OK.
  for (const Entry& e : entries_)
    if (e.iid == iid) providers.Append(e.provider);
  return S_OK;
}

void VOQProvidersManager::Clear() {
  // A provider released here may add or remove providers: the entries leave the list first.
  std::vector<Entry> gone;
  gone.swap(entries_);
  gone.clear();
}
