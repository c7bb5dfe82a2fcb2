/*
 * Reads and writes boolean, integer and double attributes of a feature, addressed either by key or
 * by name. The public overloads are thin: they pass their key or name to shared templates, which
 * look up the feature's own key, check its type and only then touch the value. Reads also require
 * that the attribute has been given a value. Writes finish by recording a published parameter name
 * on the attribute's slot, when one is supplied.
 */
#include "VOQCldFeatAttrManager.h"

#include "VOQFaultPoints.h"
#include "VOQFeatureAttributes.h"

namespace {

// This feature's own key of the attribute that `key` names, when it is of type `type`.
VOQISpecAttrKey_var OwnKey(VOQISpecAttrAccess* access, const char* name, VOQSpecAttrType type) {
  // Null access or name ends the lookup here, so the templates can pass on what they were given
  // and test only the returned key.
  if (!access || !name) return nullptr;
  VOQISpecAttrKey_var own;
  // Attach takes over the reference that GetAttrKey hands out, and the smart pointer releases it
  // on every return, including the type mismatch below.
  own.Attach(access->GetAttrKey(name));
  // The type must match exactly and nothing is converted: asking for a double from an integer
  // attribute yields null, which the callers report as E_FAIL.
  if (!own || own->GetType() != type) return nullptr;
  return own;
}

// Only the name of the given key is used, so a key obtained from another feature still resolves to
// the attribute of that name on this one.
VOQISpecAttrKey_var OwnKey(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQSpecAttrType type) {
  return key ? OwnKey(access, key->GetName(), type) : nullptr;
}

// Runs only after a successful write, when access and key are known to be non-null. A null name
// keeps whatever name was published before, and a missing feature or slot is passed over silently,
// so the setter still reports success.
void Publish(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, const VOQUnicodeString& parmName) {
  if (parmName.IsNull()) return;
  auto* feature = dynamic_cast<VOQISpecObject*>(access->GetImpl());
  if (!feature) return;
  if (VOQFeatureAttributes::Slot* slot = feature->Attributes().Find(key->GetName())) slot->publishedName = parmName;
}

// Key is either a key pointer or a C string, and overload resolution picks the matching OwnKey.
// The output is assigned only after all checks have passed, so on E_FAIL the caller's value is
// unchanged and a default set beforehand survives.
template <class Key, class T>
HRESULT ReadBoolean(const char* point, VOQISpecAttrAccess* access, Key key, T& value) {
  if (VOQFaultPoints::Hit(point)) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key, tk_boolean);
  if (!own || !access->IsValuated(own)) return E_FAIL;
  value = access->GetBoolean(own);
  return S_OK;
}

template <class Key>
HRESULT ReadInteger(VOQISpecAttrAccess* access, Key key, int& value) {
  if (VOQFaultPoints::Hit("VOQCldFeatAttrManager::GetInteger")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key, tk_integer);
  // An attribute that exists but was never valuated is a failure, not a zero.
  if (!own || !access->IsValuated(own)) return E_FAIL;
  value = access->GetInteger(own);
  return S_OK;
}

template <class Key>
HRESULT ReadDouble(VOQISpecAttrAccess* access, Key key, double& value) {
  if (VOQFaultPoints::Hit("VOQCldFeatAttrManager::GetDouble")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key, tk_double);
  if (!own || !access->IsValuated(own)) return E_FAIL;
  value = access->GetDouble(own);
  return S_OK;
}

// The setters differ only in the type they require and the call that stores the value, so that
// call comes in as a callable taking the resolved key. It runs before this function returns, which
// lets the setters capture their arguments by reference.
template <class Key, class Write>
HRESULT WriteValue(const char* point, VOQISpecAttrAccess* access, Key key, VOQSpecAttrType type,
                   const VOQUnicodeString& parmName, Write write) {
  if (VOQFaultPoints::Hit(point)) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key, type);
  // Any failure code from the write becomes E_FAIL, and the name is not published, so a slot never
  // gets a new name for a value that was refused.
  if (!own || FAILED(write(own.get()))) return E_FAIL;
  Publish(access, own, parmName);
  return S_OK;
}

}  // namespace

HRESULT VOQCldFeatAttrManager::GetBoolean(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, bool& value) {
  return ReadBoolean("VOQCldFeatAttrManager::GetBoolean", access, key, value);
}

HRESULT VOQCldFeatAttrManager::GetBoolean(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, unsigned char& value) {
  // Reading into a local first means the caller's byte changes only on success, and then to
  // exactly 0 or 1.
  bool b = false;
  HRESULT hr = ReadBoolean("VOQCldFeatAttrManager::GetBoolean", access, key, b);
  if (SUCCEEDED(hr)) value = b ? 1 : 0;
  return hr;
}

HRESULT VOQCldFeatAttrManager::SetBoolean(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                          const VOQUnicodeString& parmName, bool value) {
  return WriteValue("VOQCldFeatAttrManager::SetBoolean", access, key, tk_boolean, parmName,
                    [&](VOQISpecAttrKey* k) { return access->SetBoolean(k, value); });
}

HRESULT VOQCldFeatAttrManager::GetInteger(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int& value) {
  return ReadInteger(access, key, value);
}

HRESULT VOQCldFeatAttrManager::SetInteger(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                          const VOQUnicodeString& parmName, int value) {
  return WriteValue("VOQCldFeatAttrManager::SetInteger", access, key, tk_integer, parmName,
                    [&](VOQISpecAttrKey* k) { return access->SetInteger(k, value); });
}

HRESULT VOQCldFeatAttrManager::GetDouble(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, double& value) {
  return ReadDouble(access, key, value);
}

HRESULT VOQCldFeatAttrManager::SetDouble(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                         const VOQUnicodeString& parmName, double value) {
  return WriteValue("VOQCldFeatAttrManager::SetDouble", access, key, tk_double, parmName,
                    [&](VOQISpecAttrKey* k) { return access->SetDouble(k, value); });
}

HRESULT VOQCldFeatAttrManager::GetBoolean(VOQISpecAttrAccess* access, const VOQString& name, bool& value) {
  // The character pointer stays usable throughout the read because name outlives the call.
  return ReadBoolean("VOQCldFeatAttrManager::GetBoolean", access, name.ConvertToChar(), value);
}

HRESULT VOQCldFeatAttrManager::GetBoolean(VOQISpecAttrAccess* access, const VOQString& name, unsigned char& value) {
  bool b = false;
  HRESULT hr = ReadBoolean("VOQCldFeatAttrManager::GetBoolean", access, name.ConvertToChar(), b);
  if (SUCCEEDED(hr)) value = b ? 1 : 0;
  return hr;
}

HRESULT VOQCldFeatAttrManager::SetBoolean(VOQISpecAttrAccess* access, const VOQString& name,
                                          const VOQUnicodeString& parmName, bool value) {
  return WriteValue("VOQCldFeatAttrManager::SetBoolean", access, name.ConvertToChar(), tk_boolean, parmName,
                    [&](VOQISpecAttrKey* k) { return access->SetBoolean(k, value); });
}

HRESULT VOQCldFeatAttrManager::GetInteger(VOQISpecAttrAccess* access, const VOQString& name, int& value) {
  return ReadInteger(access, name.ConvertToChar(), value);
}

HRESULT VOQCldFeatAttrManager::SetInteger(VOQISpecAttrAccess* access, const VOQString& name,
                                          const VOQUnicodeString& parmName, int value) {
  return WriteValue("VOQCldFeatAttrManager::SetInteger", access, name.ConvertToChar(), tk_integer, parmName,
                    [&](VOQISpecAttrKey* k) { return access->SetInteger(k, value); });
}

HRESULT VOQCldFeatAttrManager::GetDouble(VOQISpecAttrAccess* access, const VOQString& name, double& value) {
  return ReadDouble(access, name.ConvertToChar(), value);
}

HRESULT VOQCldFeatAttrManager::SetDouble(VOQISpecAttrAccess* access, const VOQString& name,
                                         const VOQUnicodeString& parmName, double value) {
  return WriteValue("VOQCldFeatAttrManager::SetDouble", access, name.ConvertToChar(), tk_double, parmName,
                    [&](VOQISpecAttrKey* k) { return access->SetDouble(k, value); });
}
