/*
 * Reads and writes feature, list and string attributes in one fixed sequence: test the operation's
 * fault point, resolve the attribute's name to the feature's own key with an accepted type, then
 * call the access. The feature operations run this sequence in file-local templates, which the
 * key, name and instance forms share; the double, integer and string accessors run it themselves.
 * OwnKey is the common gate, where a null access, a missing name, an undeclared attribute and a
 * wrong type all end as a null key. Codes from the access are reduced to S_OK or E_FAIL.
 */
#include "VOQCivilFtrAttrManager.h"

#include "VOQFaultPoints.h"

namespace {

// This feature's own key of attribute `name` when its value type is one of `types`.
VOQISpecAttrKey_var OwnKey(VOQISpecAttrAccess* access, const char* name, std::initializer_list<VOQSpecAttrType> types) {
  // A non-null result therefore also proves that the access is not null, which is why callers use
  // the access without testing it again.
  if (!access || !name) return nullptr;
  VOQISpecAttrKey_var own;
  own.Attach(access->GetAttrKey(name));
  if (!own) return nullptr;
  // The type compared is that of this feature's key, not of the caller's. If the caller's key
  // comes from a feature that declares the same name with another type, this feature's declaration
  // decides.
  for (VOQSpecAttrType t : types)
    if (own->GetType() == t) return own;
  return nullptr;
}

// These two overloads let one template serve both a key and a name. The returned text belongs to
// the key or string, so it must be used while that is alive; the templates hold theirs for the
// whole call.
const char* NameOf(VOQISpecAttrKey* key) { return key ? key->GetName() : nullptr; }
const char* NameOf(const VOQString& name) { return name.ConvertToChar(); }

// Accepts both a feature attribute and a parameter attribute. Finding no feature is not a failure,
// so the handle read is passed on without a test.
template <class Key>
HRESULT GetOne(VOQISpecAttrAccess* access, Key key, VOQISpecObject_var& value) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::GetSpecObject")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, NameOf(key), {tk_specobject, tk_parm});
  if (!own) return E_FAIL;
  value = access->GetSpecObject(own);
  return S_OK;
}

template <class Key>
HRESULT SetOne(VOQISpecAttrAccess* access, Key key, const VOQISpecObject_var& value) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::SetSpecObject")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, NameOf(key), {tk_specobject, tk_parm});
  // The order matters: the key is tested first, so the access is called only when it exists and
  // the type fits.
  if (!own || FAILED(access->SetSpecObject(own, value))) return E_FAIL;
  return S_OK;
}

// Builds the result in a local list and assigns it at the end, so the caller's list is replaced as
// a whole and its former entries do not mix with the new ones.
template <class Key>
HRESULT GetList(VOQISpecAttrAccess* access, Key key, VOQListValVOQISpecObject_var& list, const IID& filter) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::GetSpecObjectList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, NameOf(key), {tk_list});
  if (!own) return E_FAIL;
  VOQListValVOQISpecObject_var read;
  int n = access->GetListSize(own);
  // Entries are numbered from 1. A size of 0 skips the loop and gives an empty list with S_OK.
  for (int i = 1; i <= n; ++i) {
    VOQISpecObject_var entry = access->GetSpecObject(own, i);
    VOQISpecObject_var kept;
    void* out = nullptr;
    // The entry is handed out as the filter interface sees it; one that does not answer it
    // keeps its place as a null handle.
    if (entry && SUCCEEDED(entry->QueryInterface(filter, &out)) && out) {
      // The query serves only as a test of whether the entry answers the interface. It returned a
      // counted reference, which is released at once, and the entry's own handle is what goes in
      // the list.
      static_cast<VOQBaseUnknown*>(out)->Release();
      kept = entry;
    }
    // Appended in every case, null included, so that position i of the result matches position i
    // of the attribute. With entries A, B, C where B does not answer the filter, the result is A,
    // null, C.
    read.Append(kept);
  }
  list = read;
  return S_OK;
}

template <class Key>
HRESULT SetList(VOQISpecAttrAccess* access, Key key, const VOQListValVOQISpecObject_var& list) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::SetSpecObjectList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, NameOf(key), {tk_list});
  // The former content is removed first because the entries are then added one after another;
  // otherwise they would follow the old ones. An empty input list ends here with the attribute
  // unset, which GetList reads back as an empty list.
  if (!own || FAILED(access->UnsetAttributeValue(own))) return E_FAIL;
  // Position 0 appends, so writing in the order of the input keeps that order: A then B is stored
  // as A, B.
  for (const VOQISpecObject_var& entry : list)
    if (FAILED(access->SetSpecObject(own, entry, 0))) return E_FAIL;
  return S_OK;
}

template <class Key>
HRESULT AddInList(VOQISpecAttrAccess* access, Key key, const VOQISpecObject_var& value, int position) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::AddSpecObjectInList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, NameOf(key), {tk_list, tk_specobject, tk_parm});
  if (!own) return E_FAIL;
  // A single attribute has one place, which both 0 (append) and 1 (first) designate. Position 2,
  // for instance, is refused before anything is written.
  if (own->GetType() != tk_list) {
    if (position != 0 && position != 1) return E_FAIL;
    return SUCCEEDED(access->SetSpecObject(own, value)) ? S_OK : E_FAIL;
  }
  // For a list, the range of the position is not tested here: InsertSpecObject decides, and its
  // refusal comes back as E_FAIL.
  return SUCCEEDED(access->InsertSpecObject(own, value, position)) ? S_OK : E_FAIL;
}

}  // namespace

// A null access is accepted at construction. The instance accessors then answer E_FAIL, because
// OwnKey gives them no key.
VOQCivilFtrAttrManager::VOQCivilFtrAttrManager(VOQISpecAttrAccess* access) : access_(access) {}

VOQCivilFtrAttrManager::~VOQCivilFtrAttrManager() = default;

HRESULT VOQCivilFtrAttrManager::GetSpecObject(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQISpecObject_var& value) {
  return GetOne(access, key, value);
}
HRESULT VOQCivilFtrAttrManager::SetSpecObject(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                              const VOQISpecObject_var& value) {
  return SetOne(access, key, value);
}
HRESULT VOQCivilFtrAttrManager::GetSpecObjectList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                  VOQListValVOQISpecObject_var& list, const IID& filter) {
  return GetList(access, key, list, filter);
}
HRESULT VOQCivilFtrAttrManager::SetSpecObjectList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                  const VOQListValVOQISpecObject_var& list) {
  return SetList(access, key, list);
}
HRESULT VOQCivilFtrAttrManager::AddSpecObjectInList(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                    const VOQISpecObject_var& value, int position) {
  return AddInList(access, key, value, position);
}

// The name forms run the same templates as the key forms, where a key counts only for its name, so
// both accept the same types and answer to the same fault points.
HRESULT VOQCivilFtrAttrManager::GetSpecObject(VOQISpecAttrAccess* access, const VOQString& name,
                                              VOQISpecObject_var& value) {
  return GetOne(access, name, value);
}
HRESULT VOQCivilFtrAttrManager::SetSpecObject(VOQISpecAttrAccess* access, const VOQString& name,
                                              const VOQISpecObject_var& value) {
  return SetOne(access, name, value);
}
HRESULT VOQCivilFtrAttrManager::GetSpecObjectList(VOQISpecAttrAccess* access, const VOQString& name,
                                                  VOQListValVOQISpecObject_var& list, const IID& filter) {
  return GetList(access, name, list, filter);
}
HRESULT VOQCivilFtrAttrManager::SetSpecObjectList(VOQISpecAttrAccess* access, const VOQString& name,
                                                  const VOQListValVOQISpecObject_var& list) {
  return SetList(access, name, list);
}
HRESULT VOQCivilFtrAttrManager::AddSpecObjectInList(VOQISpecAttrAccess* access, const VOQString& name,
                                                    const VOQISpecObject_var& value, int position) {
  return AddInList(access, name, value, position);
}

HRESULT VOQCivilFtrAttrManager::GetSpecObjectList(VOQISpecAttrKey* key, VOQListValVOQISpecObject_var& list,
                                                  const IID& filter) {
  // The instance form shares the static form's template, hence also its fault point: arming
  // "VOQCivilFtrAttrManager::GetSpecObjectList" stops both.
  return GetList(access_.get(), key, list, filter);
}

HRESULT VOQCivilFtrAttrManager::SetSpecObjectList(VOQISpecAttrKey* key, const VOQListValVOQISpecObject_var& list) {
  return SetList(access_.get(), key, list);
}

HRESULT VOQCivilFtrAttrManager::GetDoubleList(VOQISpecAttrKey* key, VOQRawColldouble& list) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::GetDoubleList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access_.get(), NameOf(key), {tk_listdouble});
  if (!own) return E_FAIL;
  // The access hands over an allocated list, which this function must delete after copying it, or
  // null, which becomes an empty list. The output is thus replaced in both cases.
  VOQRawColldouble* read = access_->GetListOfDoubles(own);
  list = read ? *read : VOQRawColldouble();
  delete read;
  return S_OK;
}

HRESULT VOQCivilFtrAttrManager::SetDoubleList(VOQISpecAttrKey* key, const VOQRawColldouble& list) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::SetDoubleList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access_.get(), NameOf(key), {tk_listdouble});
  // The conditional covers the whole conjunction: a missing key and a failed write both give
  // E_FAIL, and any success code gives S_OK.
  return own && SUCCEEDED(access_->SetListOfDoubles(own, &list)) ? S_OK : E_FAIL;
}

HRESULT VOQCivilFtrAttrManager::GetIntegerList(VOQISpecAttrKey* key, VOQRawCollint& list) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::GetIntegerList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access_.get(), NameOf(key), {tk_listinteger});
  if (!own) return E_FAIL;
  // Same ownership as in GetDoubleList: the list received is copied, then deleted here, and
  // deleting null does nothing.
  VOQRawCollint* read = access_->GetListOfIntegers(own);
  list = read ? *read : VOQRawCollint();
  delete read;
  return S_OK;
}

HRESULT VOQCivilFtrAttrManager::SetIntegerList(VOQISpecAttrKey* key, const VOQRawCollint& list) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::SetIntegerList")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access_.get(), NameOf(key), {tk_listinteger});
  return own && SUCCEEDED(access_->SetListOfIntegers(own, &list)) ? S_OK : E_FAIL;
}

HRESULT VOQCivilFtrAttrManager::GetString(VOQISpecAttrKey* key, VOQUnicodeString& value) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::GetString")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access_.get(), NameOf(key), {tk_string});
  // GetString returns the text itself and no code, so a missing value has to be detected
  // beforehand. The list readers have no such test, since for them an unvalued attribute simply
  // reads as empty.
  if (!own || !access_->IsValuated(own)) return E_FAIL;
  value = access_->GetString(own);
  return S_OK;
}

HRESULT VOQCivilFtrAttrManager::SetString(VOQISpecAttrKey* key, const VOQUnicodeString& value) {
  if (VOQFaultPoints::Hit("VOQCivilFtrAttrManager::SetString")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access_.get(), NameOf(key), {tk_string});
  // No test for an existing value is made here, unlike in GetString, because this call may be the
  // one that gives the attribute its first value.
  return own && SUCCEEDED(access_->SetString(own, value)) ? S_OK : E_FAIL;
}
