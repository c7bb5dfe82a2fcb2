#pragma once
// The containers of a document: every part document (late type "VOQDocument") answers it
// through a platform extension.
#include "VOQBaseUnknown.h"
#include "VOQIContainer.h"
#include "VOQVar.h"

class VOQIContainerOfDocument : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIContainerOfDocument)
 public:
  // The document's feature container ("VOQFeatCont"), counted (the caller releases it):
  // S_OK. E_FAIL with null when the document has none, or when the fault point
  // "VOQIContainerOfDocument::GetSpecContainer" is armed.
  virtual HRESULT GetSpecContainer(VOQIContainer*& container) = 0;
};
VOQDeclareHandle(VOQIContainerOfDocument);
