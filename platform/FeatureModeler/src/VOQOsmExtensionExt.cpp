// The extended feature of every feature extension: a data extension of the late type
// "VOQFeatureExtension".
#include "VOQDictionary.h"
#include "VOQIOsmExtension.h"
#include "VOQISpecObject.h"

class VOQOsmExtensionExt : public VOQIOsmExtension {
  VOQDeclareClass
 public:
  HRESULT GetExtendedFeature(const IID& iid, void** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    auto* extension = dynamic_cast<VOQISpecObject*>(GetImpl());
    VOQISpecObject_var extended = extension ? extension->GetExtendedFeature() : nullptr;
    if (!extended) return E_FAIL;
    return extended->QueryInterface(iid, out);
  }
};

VOQImplementClass(VOQOsmExtensionExt, TypeOfClass_DataExtension, VOQIOsmExtension, "VOQFeatureExtension")
VOQImplementPlatformBOA(VOQOsmExtensionExt, VOQIOsmExtension)
