// The import interface of "MechanicalImport" features: a data extension that reads and
// writes the feature's external link "ImportedPart".
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQISpecAttrAccess.h"

// Both methods look the attribute up by name through Key and work on the feature's own storage.
// The extension keeps no copy of the link, so a read gives what the feature holds at that moment.
class VOQMechanicalImportInternalExt : public VOQIMechanicalImportInternal {
  VOQDeclareClass
 public:
  VOQBaseUnknown_var GetImportedReference() override {
    if (VOQFaultPoints::Hit("VOQIMechanicalImportInternal::GetImportedReference")) return nullptr;
    VOQISpecAttrAccess_var access(GetImpl());
    VOQISpecAttrKey_var key = Key(access);
    // A key implies an access, because Key returns an empty handle without one. Testing the key
    // therefore covers both.
    return key ? access->GetPointedElement(key.get()) : nullptr;
  }

  HRESULT SetImportedReference(VOQBaseUnknown* reference) override {
    VOQISpecAttrAccess_var access(GetImpl());
    VOQISpecAttrKey_var key = Key(access);
    // No access or no such attribute ends in E_FAIL; a null reference is passed on as it is.
    return key ? access->SetPointedElement(key.get(), reference) : E_FAIL;
  }

 private:
  static VOQISpecAttrKey_var Key(const VOQISpecAttrAccess_var& access) {
    VOQISpecAttrKey_var key;
    // The handle takes charge of the key, so neither caller has to release it.
    if (access) key.Attach(access->GetAttrKey("ImportedPart"));
    return key;
  }
};

VOQImplementClass(VOQMechanicalImportInternalExt, TypeOfClass_DataExtension, VOQIMechanicalImportInternal,
                  "MechanicalImport")

namespace {
VOQBaseUnknown* NewMechanicalImport() { return new VOQMechanicalImportInternalExt; }
VOQBaseUnknown* CreateMechanicalImport(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQMechanicalImportInternalExt::MetaObject(),
                     VOQIMechanicalImportInternal::ClassId(), &NewMechanicalImport);
}
// Ties the class and its interface to the creation function when the library loads.
VOQFillDictionary mechanicalImportEntry{VOQMechanicalImportInternalExt::MetaObject(),
                                        VOQIMechanicalImportInternal::MetaObject(), &CreateMechanicalImport, nullptr, 1};
}  // namespace
