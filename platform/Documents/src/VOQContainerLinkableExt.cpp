// A feature container is linkable through its document: a data extension of late type
// "VOQFeatCont" that answers for the document that holds the container.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQIContainer.h"
#include "VOQILinkableObject.h"

class VOQContainerLinkableExt : public VOQILinkableObject {
  VOQDeclareClass
 public:
  VOQBaseUnknown* GetLinkableDocument() const override;
  HRESULT GetPLMComponent(VOQIPLMComponent*& component) override;
};

VOQImplementClass(VOQContainerLinkableExt, TypeOfClass_DataExtension, VOQILinkableObject, "VOQFeatCont")

namespace {
VOQBaseUnknown* NewContainerLinkable() { return new VOQContainerLinkableExt; }
VOQBaseUnknown* CreateContainerLinkable(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQContainerLinkableExt::MetaObject(), VOQILinkableObject::ClassId(),
                     &NewContainerLinkable);
}
VOQFillDictionary containerLinkableEntry{VOQContainerLinkableExt::MetaObject(), VOQILinkableObject::MetaObject(),
                                         &CreateContainerLinkable, nullptr, 1};
}  // namespace

// Null both when the extended object is no container and when the container has no document.
VOQBaseUnknown* VOQContainerLinkableExt::GetLinkableDocument() const {
  const auto* container = dynamic_cast<const VOQIContainer*>(GetImpl());
  return container ? container->GetDocument() : nullptr;
}

// Forwards to the linkable extension of the document, which makes and keeps the reference, so a
// container and its document give the same component. The count taken for the caller is added
// there, not here.
HRESULT VOQContainerLinkableExt::GetPLMComponent(VOQIPLMComponent*& component) {
  if (VOQFaultPoints::Hit("VOQILinkableObject::GetPLMComponent")) return E_FAIL;
  // Initialising the handle asks the document for VOQILinkableObject. A null document leaves the
  // handle null, and the call fails before component is written.
  VOQILinkableObject_var document = GetLinkableDocument();
  if (!document) return E_FAIL;
  return document->GetPLMComponent(component);
}
