// A feature is linkable through its part document: a data extension of late type
// "VOQSpecObject" (every feature) that answers for the document of the feature's container.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQILinkableObject.h"
#include "VOQISpecObject.h"

class VOQSpecObjectLinkableExt : public VOQILinkableObject {
  VOQDeclareClass
 public:
  VOQBaseUnknown* GetLinkableDocument() const override;
  HRESULT GetPLMComponent(VOQIPLMComponent*& component) override;
};

VOQImplementClass(VOQSpecObjectLinkableExt, TypeOfClass_DataExtension, VOQILinkableObject, "VOQSpecObject")

namespace {
VOQBaseUnknown* NewSpecObjectLinkable() { return new VOQSpecObjectLinkableExt; }
VOQBaseUnknown* CreateSpecObjectLinkable(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQSpecObjectLinkableExt::MetaObject(), VOQILinkableObject::ClassId(),
                     &NewSpecObjectLinkable);
}
VOQFillDictionary specObjectLinkableEntry{VOQSpecObjectLinkableExt::MetaObject(), VOQILinkableObject::MetaObject(),
                                          &CreateSpecObjectLinkable, nullptr, 1};
}  // namespace

VOQBaseUnknown* VOQSpecObjectLinkableExt::GetLinkableDocument() const {
  auto* feature = dynamic_cast<VOQISpecObject*>(GetImpl());
  if (!feature) return nullptr;
  // The document outlives its features' handles: the container keeps a plain pointer to it.
  VOQIContainer_var container = feature->GetFeatContainer();
  return container ? container->GetDocument() : nullptr;
}

HRESULT VOQSpecObjectLinkableExt::GetPLMComponent(VOQIPLMComponent*& component) {
  if (VOQFaultPoints::Hit("VOQILinkableObject::GetPLMComponent")) return E_FAIL;
  VOQILinkableObject_var document = GetLinkableDocument();
  if (!document) return E_FAIL;
  return document->GetPLMComponent(component);
}
