#pragma once
// The host's PLM linkable component ("VOQPLMLinkable", made by VOQInstantiateComponent):
// from any linkable object to the PLM component that stores it.
#include "VOQBaseUnknown.h"
#include "VOQILinkableObject.h"
#include "VOQVar.h"

class VOQIPLMLinkable : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIPLMLinkable)
 public:
  // *component := the representation reference (VOQIPLMNavRepReference) of the document
  // that holds `linkable` (a feature, a feature container, a part document), counted for
  // the caller. E_FAIL (output untouched) for null, for an object without a part document,
  // or when the fault point "VOQIPLMLinkable::GetPLMComponent" is armed.
  virtual HRESULT GetPLMComponent(VOQILinkableObject* linkable, VOQBaseUnknown*& component) = 0;
};
VOQDeclareHandle(VOQIPLMLinkable);

// Makes the host component named `name` and answers it as interface `iid` (counted) in
// *out. Components: "VOQPLMLinkable" (VOQIPLMLinkable). E_FAIL (null) for another name,
// E_NOINTERFACE when the component does not answer `iid`, E_FAIL when the fault point
// "VOQInstantiateComponent" is armed.
HRESULT VOQInstantiateComponent(const char* name, const IID& iid, void** out);
