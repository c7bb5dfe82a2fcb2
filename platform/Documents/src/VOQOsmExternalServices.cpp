#include "VOQOsmExternalServices.h"

#include "VOQFaultPoints.h"
#include "VOQIZvrObject.h"

namespace {

// The feature's own key of the same name when it is an external link (keys of another
// feature type serve by name); null otherwise.
VOQISpecAttrKey_var ExternalKey(VOQISpecAttrAccess* access, VOQISpecAttrKey* key) {
  if (!access || !key) return nullptr;
  VOQISpecAttrKey_var own;
  own.Attach(access->GetAttrKey(key->GetName()));
  if (!own || own->GetType() != tk_external) return nullptr;
  return own;
}

}  // namespace

HRESULT VOQOsmExternalServices::SynchronizeStatus(int& status, VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                  int index) {
  if (VOQFaultPoints::Hit("VOQOsmExternalServices::SynchronizeStatus")) return E_FAIL;
  VOQISpecAttrKey_var own = ExternalKey(access, key);
  if (!own) return E_FAIL;
  if (index != 0) return E_INVALIDARG;
  VOQBaseUnknown_var pointed = access->GetPointedElement(own, index);
  if (!pointed) {
    status = NoLink;
    return S_OK;
  }
  VOQIZvrObject_var value = pointed;
  status = (!value || value->IsResolved()) ? InSync : OutOfSync;
  return S_OK;
}

HRESULT VOQOsmExternalServices::Break(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int index) {
  if (VOQFaultPoints::Hit("VOQOsmExternalServices::Break")) return E_FAIL;
  VOQISpecAttrKey_var own = ExternalKey(access, key);
  if (!own) return E_FAIL;
  if (index != 0) return E_INVALIDARG;
  if (!access->GetPointedElement(own, index)) return S_FALSE;
  return SUCCEEDED(access->SetPointedElement(own, nullptr, index)) ? S_OK : E_FAIL;
}
