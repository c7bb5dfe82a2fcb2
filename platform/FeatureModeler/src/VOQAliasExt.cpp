// The alias of every feature: a data extension of the base late type "VOQSpecObject" that
// reads and renames the feature.
#include "VOQDictionary.h"
#include "VOQIAlias.h"
#include "VOQISpecObject.h"

class VOQAliasExt : public VOQIAlias {
  VOQDeclareClass
 public:
  VOQUnicodeString GetAlias() override {
    auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
    return feature ? feature->GetName() : VOQUnicodeString();
  }
  HRESULT SetAlias(const VOQUnicodeString& name) override {
    auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
    if (!feature || name.IsNull()) return E_FAIL;
    return feature->SetName(name);
  }
};

VOQImplementClass(VOQAliasExt, TypeOfClass_DataExtension, VOQIAlias, "VOQSpecObject")
VOQImplementPlatformBOA(VOQAliasExt, VOQIAlias)
