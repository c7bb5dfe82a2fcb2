#pragma once
// What can be linked to from outside its document: a document ("VOQDocument") and the
// feature containers it holds ("VOQFeatCont") answer it, as platform extensions. It leads
// from a feature's container to the PLM reference that the document represents.
#include "VOQBaseUnknown.h"
#include "VOQIPLMComponent.h"
#include "VOQVar.h"

class VOQILinkableObject : public VOQBaseUnknown {
  VOQDeclareInterface(VOQILinkableObject)
 public:
  // The document (a VOQDocument) that holds the object, not counted; null for a container
  // without document.
  virtual VOQBaseUnknown* GetLinkableDocument() const = 0;
  // The PLM component that the document represents: the document's PLM reference, made on
  // first request and kept by the document, with a reference for the caller. E_FAIL (output
  // untouched) without document, or when the fault point
  // "VOQILinkableObject::GetPLMComponent" is armed.
  virtual HRESULT GetPLMComponent(VOQIPLMComponent*& component) = 0;
};
VOQDeclareHandle(VOQILinkableObject);
