// The tool interface of "MechanicalTool" features: a data extension that reads and writes
// the feature's "ResultFeature" attribute.
#include "VOQDictionary.h"
#include "VOQIMechanicalTool.h"
#include "VOQISpecAttrAccess.h"

// Finds the attribute by name on each call and keeps nothing itself, so the feature's storage is
// the one place where the result feature is recorded.
class VOQMechanicalToolExt : public VOQIMechanicalTool {
  VOQDeclareClass
 public:
  VOQISpecObject_var GetResultFeature() override {
    VOQISpecAttrAccess_var access(GetImpl());
    // An object without attribute access reads as having no result feature, the same answer as for
    // a missing attribute.
    if (!access) return nullptr;
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("ResultFeature"));
    return key ? access->GetSpecObject(key.get()) : nullptr;
  }

  HRESULT SetResultFeature(const VOQISpecObject_var& result) override {
    VOQISpecAttrAccess_var access(GetImpl());
    // Here a missing access has to be reported, as nothing would be stored.
    if (!access) return E_FAIL;
    VOQISpecAttrKey_var key;
    key.Attach(access->GetAttrKey("ResultFeature"));
    return access->SetSpecObject(key.get(), result.get());
  }
};

VOQImplementClass(VOQMechanicalToolExt, TypeOfClass_DataExtension, VOQIMechanicalTool, "MechanicalTool")

namespace {
VOQBaseUnknown* NewMechanicalTool() { return new VOQMechanicalToolExt; }
// ToCreateBOA receives the class, the interface it serves and the function that makes a new one.
VOQBaseUnknown* CreateMechanicalTool(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQMechanicalToolExt::MetaObject(), VOQIMechanicalTool::ClassId(),
                     &NewMechanicalTool);
}
// Initialised at load; the creation function above is reached only through this entry.
VOQFillDictionary mechanicalToolEntry{VOQMechanicalToolExt::MetaObject(), VOQIMechanicalTool::MetaObject(),
                                      &CreateMechanicalTool, nullptr, 1};
}  // namespace
