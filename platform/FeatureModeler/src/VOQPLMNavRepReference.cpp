/*
 * Keeps the named containers of a document, making each on the first request for its name.
 * Destruction and DetachDocument both cut the containers' link to the document, so one still held
 * elsewhere does not point at a document that is gone.
 */
#include "VOQPLMNavRepReference.h"

#include <cstring>

#include "VOQFaultPoints.h"

VOQImplementClass(VOQPLMNavRepReference, TypeOfClass_Implementation, VOQIPLMNavRepReference, "")

VOQPLMNavRepReference* VOQPLMNavRepReference::Create(VOQBaseUnknown* document) {
  return new VOQPLMNavRepReference(document);
}

VOQPLMNavRepReference::~VOQPLMNavRepReference() {
  std::vector<VOQFeatContainer*> containers;
  // Emptied first, so nothing finds a container here while it is being released.
  containers.swap(containers_);
  for (VOQFeatContainer* c : containers) {
    c->DetachDocument();
    c->Release();
  }
}

HRESULT VOQPLMNavRepReference::GetApplicativeContainer(const char* name, VOQIContainer_var& container,
                                                       const char* lateType) {
  if (!name || !*name) return E_FAIL;
  if (VOQFaultPoints::Hit("VOQIPLMNavRepReference::GetApplicativeContainer")) return E_FAIL;
  for (VOQFeatContainer* c : containers_) {
    // The match is exact, case included. For a container that exists, the requested late type is
    // ignored.
    if (std::strcmp(c->GetContainerName(), name) == 0) {
      container = VOQIContainer_var(c);
      return S_OK;
    }
  }
  VOQFeatContainer* made = VOQFeatContainer::Create(name, document_, lateType ? lateType : "VOQFeatCont");
  if (!made) return E_FAIL;
  // The list keeps the reference from Create until the destructor releases it.
  containers_.push_back(made);
  container = VOQIContainer_var(made);
  return S_OK;
}

HRESULT VOQPLMNavRepReference::ListApplicativeContainers(VOQList<VOQIContainer_var>& containers) {
  for (VOQFeatContainer* c : containers_) containers.Append(VOQIContainer_var(c));
  return S_OK;
}

void VOQPLMNavRepReference::DetachDocument() {
  document_ = nullptr;
  for (VOQFeatContainer* c : containers_) c->DetachDocument();
}
