// A document is linkable: a data extension of late type "VOQDocument" that keeps the PLM
// reference the document represents.
#include "VOQDictionary.h"
#include "VOQFaultPoints.h"
#include "VOQILinkableObject.h"
#include "VOQPLMNavReference.h"

class VOQDocumentLinkableExt : public VOQILinkableObject {
  VOQDeclareClass
 public:
  VOQBaseUnknown* GetLinkableDocument() const override { return GetImpl(); }
  HRESULT GetPLMComponent(VOQIPLMComponent*& component) override;

 private:
  // Made on first request; lives as long as the document (its extensions go with it).
  VOQIPLMNavReference_var reference_;
};

VOQImplementClass(VOQDocumentLinkableExt, TypeOfClass_DataExtension, VOQILinkableObject, "VOQDocument")

namespace {
VOQBaseUnknown* NewDocumentLinkable() { return new VOQDocumentLinkableExt; }
VOQBaseUnknown* CreateDocumentLinkable(VOQBaseUnknown* object, void* context) {
  return ToCreateBOA(object, context, VOQDocumentLinkableExt::MetaObject(), VOQILinkableObject::ClassId(),
                     &NewDocumentLinkable);
}
VOQFillDictionary documentLinkableEntry{VOQDocumentLinkableExt::MetaObject(), VOQILinkableObject::MetaObject(),
                                        &CreateDocumentLinkable, nullptr, 1};
}  // namespace

HRESULT VOQDocumentLinkableExt::GetPLMComponent(VOQIPLMComponent*& component) {
  if (VOQFaultPoints::Hit("VOQILinkableObject::GetPLMComponent")) return E_FAIL;
  if (!reference_) {
    VOQPLMNavReference* made = VOQPLMNavReference::Create("Part");
    if (!made) return E_FAIL;
    reference_.Attach(made);
  }
  reference_->AddRef();
  component = reference_.get();
  return S_OK;
}
