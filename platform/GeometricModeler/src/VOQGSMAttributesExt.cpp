// The feature-valued attributes of every feature: a data extension of the base late type
// "VOQSpecObject" over the feature's attribute access. The fault points
// "VOQIGSMAttributes::GetSpecObject" and "VOQIGSMAttributes::SetSpecObject" fail the calls.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIGSMAttributes.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"

VOQImplementInterface(VOQIGSMAttributes, VOQBaseUnknown)

class VOQGSMAttributesExt : public VOQIGSMAttributes {
  VOQDeclareClass
 public:
  // The attribute access is asked of GetImpl, the feature this extension sits on. S_OK means that
  // the attribute was found; the value read is not checked for null.
  HRESULT GetSpecObject(const VOQString& name, VOQISpecObject_var& value) override {
    if (VOQFaultPoints::Hit("VOQIGSMAttributes::GetSpecObject")) return E_FAIL;
    VOQISpecAttrAccess_var access(GetImpl());
    VOQISpecAttrKey_var key;
    // Attach takes over the reference that GetAttrKey returns without adding one. A missing access
    // interface and an unknown attribute both end in the E_FAIL below.
    if (access) key.Attach(access->GetAttrKey(name.ConvertToChar()));
    if (!key) return E_FAIL;
    value = access->GetSpecObject(key);
    return S_OK;
  }
  HRESULT SetSpecObject(const VOQString& name, const VOQISpecObject_var& value) override {
    if (VOQFaultPoints::Hit("VOQIGSMAttributes::SetSpecObject")) return E_FAIL;
    VOQISpecAttrAccess_var access(GetImpl());
    VOQISpecAttrKey_var key;
    if (access) key.Attach(access->GetAttrKey(name.ConvertToChar()));
    if (!key) return E_FAIL;
    // The outcome of the write itself is passed on, so codes other than E_FAIL can reach the
    // caller.
    return access->SetSpecObject(key, value.get());
  }
};

VOQImplementClass(VOQGSMAttributesExt, TypeOfClass_DataExtension, VOQIGSMAttributes, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewGSMAttributes() { return new VOQGSMAttributesExt; }
VOQBaseUnknown* CreateGSMAttributes(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQGSMAttributesExt::MetaObject(), VOQIGSMAttributes::ClassId(),
                     &NewGSMAttributes);
}
// Built during static initialisation, this entry ties the extension and its interface to
// CreateGSMAttributes, so nothing here has to call that function.
VOQFillDictionary gsmAttributesEntry{VOQGSMAttributesExt::MetaObject(), VOQIGSMAttributes::MetaObject(),
                                     &CreateGSMAttributes, nullptr, 1};
}  // namespace
