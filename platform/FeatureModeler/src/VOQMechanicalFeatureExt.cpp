// The part of every feature: a data extension of the base late type "VOQSpecObject".
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIMechanicalFeature.h"
#include "VOQISpecObject.h"

// The part of a feature is the document of its container, so the answer comes from GetDocument.
// For a feature extension that leads through the feature it extends.
class VOQMechanicalFeatureExt : public VOQIMechanicalFeature {
  VOQDeclareClass
 public:
  VOQBaseUnknown_var GetPart() override {
    if (VOQFaultPoints::Hit("VOQIMechanicalFeature::GetPart")) return nullptr;
    // GetImpl gives the object this extension stands on; when that is not a feature, the part is
    // null.
    auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
    return feature ? feature->GetDocument() : nullptr;
  }
};

VOQImplementClass(VOQMechanicalFeatureExt, TypeOfClass_DataExtension, VOQIMechanicalFeature, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewMechanicalFeature() { return new VOQMechanicalFeatureExt; }
VOQBaseUnknown* CreateMechanicalFeature(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQMechanicalFeatureExt::MetaObject(), VOQIMechanicalFeature::ClassId(),
                     &NewMechanicalFeature);
}
// Nothing else here refers to the creation function: it is reached through this object, which is
// initialised at load.
VOQFillDictionary mechanicalFeatureEntry{VOQMechanicalFeatureExt::MetaObject(), VOQIMechanicalFeature::MetaObject(),
                                         &CreateMechanicalFeature, nullptr, 1};
}  // namespace
