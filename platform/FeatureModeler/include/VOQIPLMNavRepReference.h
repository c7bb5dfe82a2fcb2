#pragma once
// A PLM representation reference: the representation of a part, which holds named
// applicative containers besides the part's feature container.
#include "VOQBaseUnknown.h"
#include "VOQIContainer.h"
#include "VOQVar.h"

class VOQIPLMNavRepReference : public VOQBaseUnknown {
  VOQDeclareInterface(VOQIPLMNavRepReference)
 public:
  // The applicative container named `name`, made on first request (of late type `lateType`,
  // a type derived from "VOQFeatCont"; null: "VOQFeatCont") and kept by the reference.
  // E_FAIL for an empty name, when it cannot be made, or when the fault point
  // "VOQIPLMNavRepReference::GetApplicativeContainer" is armed (container untouched).
  virtual HRESULT GetApplicativeContainer(const char* name, VOQIContainer_var& container,
                                          const char* lateType = nullptr) = 0;
  // Appends the applicative containers made so far, in the order they were made.
  virtual HRESULT ListApplicativeContainers(VOQList<VOQIContainer_var>& containers) = 0;
  // The document whose representation this is (a VOQDocument), or null.
  virtual VOQBaseUnknown* GetDocument() const = 0;
};
VOQDeclareHandle(VOQIPLMNavRepReference);
