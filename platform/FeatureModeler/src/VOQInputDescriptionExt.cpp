// The input kind of every feature: a data extension of the base late type "VOQSpecObject"
// that reads the class of the feature's result.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIInputDescription.h"
#include "VOQISpecObject.h"

class VOQInputDescriptionExt : public VOQIInputDescription {
  VOQDeclareClass
 public:
  HRESULT GetFeatureType(int& type) override {
    if (VOQFaultPoints::Hit("VOQIInputDescription::GetFeatureType")) return E_FAIL;
    auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
    VOQBaseUnknown_var result = feature ? feature->GetResult() : nullptr;
    // Bodies are told apart by class: the feature modeler does not know the geometry's types.
    if (result && result->IsAKindOf("VOQCldBody")) type = CloudBody;
    else if (result && result->IsAKindOf("VOQBody")) type = ResultBody;
    else type = NoResult;
    return S_OK;
  }
};

VOQImplementClass(VOQInputDescriptionExt, TypeOfClass_DataExtension, VOQIInputDescription, "VOQSpecObject")
VOQImplementPlatformBOA(VOQInputDescriptionExt, VOQIInputDescription)
