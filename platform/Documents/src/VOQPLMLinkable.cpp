// The PLM linkable component and the host's instantiation of components by name.
#include <cstring>

#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQIPLMLinkable.h"

// Answers the representation reference of the document behind a linkable object; callers obtain it
// by name through VOQInstantiateComponent.
class VOQPLMLinkable : public VOQIPLMLinkable {
  VOQDeclareClass
 public:
  HRESULT GetPLMComponent(VOQILinkableObject* linkable, VOQBaseUnknown*& component) override;
};

VOQImplementClass(VOQPLMLinkable, TypeOfClass_Implementation, VOQIPLMLinkable, "VOQNull")

HRESULT VOQPLMLinkable::GetPLMComponent(VOQILinkableObject* linkable, VOQBaseUnknown*& component) {
  if (!linkable || VOQFaultPoints::Hit("VOQIPLMLinkable::GetPLMComponent")) return E_FAIL;
  // dynamic_cast of null gives null, so a linkable without a document fails in the same check as
  // one of another class.
  auto* document = dynamic_cast<VOQDocument*>(linkable->GetLinkableDocument());
  if (!document || !document->GetRepReference()) return E_FAIL;
  component = document->GetRepReference();
  // The caller must release this reference; on the failure paths above, `component` is left
  // untouched.
  component->AddRef();
  return S_OK;
}

HRESULT VOQInstantiateComponent(const char* name, const IID& iid, void** out) {
  if (!out) return E_FAIL;
  *out = nullptr;
  if (!name || std::strcmp(name, "VOQPLMLinkable") != 0 || VOQFaultPoints::Hit("VOQInstantiateComponent"))
    return E_FAIL;
  VOQBaseUnknown_var made;
  made.Attach(new VOQPLMLinkable);
  // QueryInterface takes the caller's reference, and `made` drops the first one on return, so the
  // new component goes away if it does not answer `iid`.
  return made->QueryInterface(iid, out);
}
