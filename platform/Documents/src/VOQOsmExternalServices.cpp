/*
 * Reports, checks and breaks the external link held under a feature's key. The three calls first
 * turn the caller's key into the feature's own, then accept index 0 only, and read the pointed
 * element through that key. Synchronize updates nothing: it succeeds when the status is already
 * InSync.
 */
#include "VOQOsmExternalServices.h"

#include "VOQFaultPoints.h"
#include "VOQIZvrObject.h"
#include "VOQOmbUniversalLink.h"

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

// A test that does not apply counts as passed: a pointed object that is neither a VOQIZvrObject
// nor a universal link is InSync just by being there. A universal link whose document was
// destroyed is OutOfSync.
int StatusOf(const VOQBaseUnknown_var& pointed) {
  if (!pointed) return VOQOsmExternalServices::NoLink;
  VOQIZvrObject_var value = pointed;
  const auto* link = dynamic_cast<const VOQOmbUniversalLink*>(pointed.get());
  const bool there = (!value || value->IsResolved()) && (!link || link->IsResolved());
  return there ? VOQOsmExternalServices::InSync : VOQOsmExternalServices::OutOfSync;
}

}  // namespace

HRESULT VOQOsmExternalServices::SynchronizeStatus(int& status, VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                  int index) {
  if (VOQFaultPoints::Hit("VOQOsmExternalServices::SynchronizeStatus")) return E_FAIL;
  VOQISpecAttrKey_var own = ExternalKey(access, key);
  if (!own) return E_FAIL;
  if (index != 0) return E_INVALIDARG;
  status = StatusOf(access->GetPointedElement(own, index));
  return S_OK;
}

HRESULT VOQOsmExternalServices::Synchronize(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int mode, int index) {
  if (VOQFaultPoints::Hit("VOQOsmExternalServices::Synchronize")) return E_FAIL;
  VOQISpecAttrKey_var own = ExternalKey(access, key);
  if (!own) return E_FAIL;
  if (mode != 0 || index != 0) return E_INVALIDARG;
  return StatusOf(access->GetPointedElement(own, index)) == InSync ? S_OK : E_FAIL;
}

HRESULT VOQOsmExternalServices::Break(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, int index) {
  if (VOQFaultPoints::Hit("VOQOsmExternalServices::Break")) return E_FAIL;
  VOQISpecAttrKey_var own = ExternalKey(access, key);
  if (!own) return E_FAIL;
  if (index != 0) return E_INVALIDARG;
  // S_FALSE still passes SUCCEEDED: a link already empty is no error, yet can be told from one
  // broken by this call.
  if (!access->GetPointedElement(own, index)) return S_FALSE;
  // Other success codes are turned into S_OK, so that S_FALSE keeps its single meaning.
  return SUCCEEDED(access->SetPointedElement(own, nullptr, index)) ? S_OK : E_FAIL;
}
