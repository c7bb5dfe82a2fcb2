#pragma once
// The indexed element lists of features: a list attribute of sub-features, one per element (a
// working zone, a cloud), each sub-feature holding its element as "Element". Index k names
// the k-th entry of the list for every index-based operation, whether or not the entries
// before it still hold a sub-feature, so that the index IndexOf answers removes that element.
//
// Every list answers alike:
//   - the status of reading the list, when it cannot be read;
//   - E_INVALIDARG for an index outside 1 to the number of entries: the caller's error,
//     nothing read or written;
//   - E_FAIL for an entry without sub-feature, to the operations that need one.
// A view over the feature's attribute access and the list's key, both borrowed.
#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQISpecObject.h"
#include "VOQString.h"

class VOQFeatureElementList {
 public:
  VOQFeatureElementList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key) : access_(access), key_(key) {}

  // The entries, null where an entry is not a feature.
  HRESULT Read(VOQListValVOQISpecObject_var& entries) const {
    return VOQCivilFtrAttrManager::GetSpecObjectList(access_, key_, entries, VOQISpecObject::ClassId());
  }

  // count := 0, then the number of entries when the list can be read.
  HRESULT Count(int& count) const {
    count = 0;
    VOQListValVOQISpecObject_var entries;
    const HRESULT hr = Read(entries);
    if (SUCCEEDED(hr)) count = entries.Size();
    return hr;
  }

  // The attribute access of the sub-feature of entry `index`.
  HRESULT EntryAccess(int index, VOQISpecAttrAccess_var& entry) const {
    VOQListValVOQISpecObject_var entries;
    const HRESULT hr = Read(entries);
    if (FAILED(hr)) return hr;
    if (index < 1 || index > entries.Size()) return E_INVALIDARG;
    entry = entries[index];
    return entry ? S_OK : E_FAIL;
  }

  // The "Element" of the sub-feature of entry `index`.
  HRESULT Element(int index, VOQISpecObject_var& element) const {
    VOQISpecAttrAccess_var entry;
    const HRESULT hr = EntryAccess(index, entry);
    if (FAILED(hr)) return hr;
    return VOQCivilFtrAttrManager::GetSpecObject(entry.get(), VOQString("Element"), element);
  }

  // index := 0, then the index of the first entry whose sub-feature holds `element` (0 when
  // none does, or for a null element); the status of reading the list.
  HRESULT IndexOf(const VOQISpecObject_var& element, int& index) const {
    index = 0;
    VOQListValVOQISpecObject_var entries;
    const HRESULT hr = Read(entries);
    if (FAILED(hr) || !element) return hr;
    for (int k = 1; k <= entries.Size(); ++k) {
      VOQISpecAttrAccess_var entry(entries[k]);
      VOQISpecObject_var held;
      if (entry && SUCCEEDED(VOQCivilFtrAttrManager::GetSpecObject(entry.get(), VOQString("Element"), held)) &&
          held == element) {
        index = k;
        break;
      }
    }
    return hr;
  }

  // Removes entry `index` from the list by position, so that an entry whose sub-feature is
  // gone can be removed too (the sub-feature stays in its container).
  HRESULT Remove(int index) const {
    VOQListValVOQISpecObject_var entries;
    const HRESULT hr = Read(entries);
    if (FAILED(hr)) return hr;
    if (index < 1 || index > entries.Size()) return E_INVALIDARG;
    return access_->RemovePosition(key_, index);
  }

  // Appends a sub-feature to the list: the status of the append.
  HRESULT Append(const VOQISpecObject_var& entry) const {
    return VOQCivilFtrAttrManager::AddSpecObjectInList(access_, key_, entry, 0);
  }

  // A new sub-feature of type `type` (catalog "VeltrixPhase2.feat") in the container of
  // `feature`, holding `element` as its "Element"; null when the feature has no container or
  // no sub-feature could be made.
  static VOQISpecObject_var MakeEntry(const VOQISpecObject_var& feature, const char* type,
                                      const VOQISpecObject_var& element) {
    VOQIContainer_var container = feature ? feature->GetFeatContainer() : VOQIContainer_var();
    if (!container) return nullptr;
    VOQISpecObject_var entry = VOQCivilFeatureServices::InstanciateFeature(container.get(), type, "VeltrixPhase2.feat");
    if (!entry) return nullptr;
    VOQISpecAttrAccess_var access(entry);
    VOQCivilFtrAttrManager::AddSpecObjectInList(access.get(), VOQString("Element"), element, 0);
    return entry;
  }

 private:
  VOQISpecAttrAccess* access_;
  VOQISpecAttrKey* key_;
};
