/*
 * Prepares an opened document inside one transaction: it initialises the containers, then has the
 * features and the container's provided children build their representations. A document without a
 * feature container still succeeds, with nothing displayed.
 */
#include "VOQDocumentOpening.h"

#include <algorithm>
#include <vector>

#include "VOQDocument.h"
#include "VOQI3DGeoVisu.h"
#include "VOQInit.h"
#include "VOQMmiPubServicesAccess.h"
#include "VOQPLMTransaction.h"

namespace {

void Show(VOQBaseUnknown* object) {
  VOQI3DGeoVisu_var visu = object;
  if (visu) visu->GiveRep();
}

}  // namespace

HRESULT VOQDocumentOpening::Open(VOQDocument* document) {
  if (!document) return E_FAIL;
  VOQPLMTransaction::Begin();
  // Ends the transaction on every way out, early returns and exceptions included.
  struct Ending {
    ~Ending() { VOQPLMTransaction::End(); }
  } ending;

  VOQList<VOQIContainer_var> containers;
  if (document->GetFeatContainer()) containers.Append(VOQIContainer_var(document->GetFeatContainer()));
  if (document->GetRepReference()) document->GetRepReference()->ListApplicativeContainers(containers);
  for (VOQIContainer_var& container : containers)
    if (VOQInit_var init = container) init->Init(0);

  VOQFeatContainer* features = document->GetFeatContainer();
  if (!features) return S_OK;
  VOQListValVOQISpecObject_var members;
  features->ListMembers(members);
  for (VOQISpecObject_var& member : members) Show(member);

  VOQListPtrVOQBaseUnknown* children = nullptr;
  VOQMmiPubServicesAccess::GetProvidedChildren(features, children);
  // The list's references go to handles at once, so that a display that throws leaks none.
  std::vector<VOQBaseUnknown_var> shown;
  if (children) {
    for (VOQBaseUnknown* child : *children) {
      if (!child) continue;
      VOQBaseUnknown_var held;
      // Attach takes over the list's reference without adding one, so a dropped duplicate releases
      // it at the end of the pass.
      held.Attach(child);
      if (std::find(shown.begin(), shown.end(), held) == shown.end()) shown.push_back(held);
    }
    // The list itself belongs to this function; its elements are now held by shown.
    delete children;
  }
  for (VOQBaseUnknown_var& child : shown) Show(child);
  return S_OK;
}
