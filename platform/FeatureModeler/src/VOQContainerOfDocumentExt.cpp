// The containers of a part document: a data extension of the late type "VOQDocument".
#include "VOQDictionary.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIContainerOfDocument.h"

class VOQContainerOfDocumentExt : public VOQIContainerOfDocument {
  VOQDeclareClass
 public:
  HRESULT GetSpecContainer(VOQIContainer*& container) override {
    // Cleared first, so that each failure below leaves the caller with null and nothing to
    // release.
    container = nullptr;
    if (VOQFaultPoints::Hit("VOQIContainerOfDocument::GetSpecContainer")) return E_FAIL;
    // The extension holds no container itself: it asks the document it extends, and fails when the
    // extended object is no VOQDocument or has no container.
    auto* document = dynamic_cast<VOQDocument*>(GetImpl());
    if (!document || !document->GetFeatContainer()) return E_FAIL;
    container = document->GetFeatContainer();
    // This reference is the caller's to release; the document keeps its own.
    container->AddRef();
    return S_OK;
  }
};

VOQImplementClass(VOQContainerOfDocumentExt, TypeOfClass_DataExtension, VOQIContainerOfDocument, "VOQDocument")

namespace {
VOQBaseUnknown* NewContainerOfDocument() { return new VOQContainerOfDocumentExt; }
VOQBaseUnknown* CreateContainerOfDocument(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQContainerOfDocumentExt::MetaObject(), VOQIContainerOfDocument::ClassId(),
                     &NewContainerOfDocument);
}
// Ties the extension to its interface during static initialisation, with the function above as the
// way to create it.
VOQFillDictionary containerOfDocumentEntry{VOQContainerOfDocumentExt::MetaObject(),
                                           VOQIContainerOfDocument::MetaObject(), &CreateContainerOfDocument, nullptr,
                                           1};
}  // namespace
