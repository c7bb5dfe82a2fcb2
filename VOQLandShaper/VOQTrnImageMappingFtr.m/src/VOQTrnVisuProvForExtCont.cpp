/*
 * Gives the host the displayable extensions of an object's container, by filtering the container's
 * list on VOQI3DGeoVisu.
 */
#include "VOQTrnVisuProvForExtCont.h"

#include "VOQI3DGeoVisu.h"
#include "VOQTrnDataExtensionCont.h"

VOQModuleClass(VOQTrnVisuProvForExtCont, VOQI3DVisuProvider, "VOQNULL", TypeOfClass_Implementation)
VOQRegisterBOA(VOQI3DVisuProvider, VOQTrnVisuProvForExtCont)

VOQTrnVisuProvForExtCont* VOQTrnVisuProvForExtCont::Make() {
  return static_cast<VOQTrnVisuProvForExtCont*>(VOQRegistrationKit::Create<VOQTrnVisuProvForExtCont>());
}

HRESULT VOQTrnVisuProvForExtCont::GetChildren(VOQBaseUnknown* object, VOQListPtrVOQBaseUnknown*& children) {
  if (!object) return E_FAIL;
  VOQIContainer_var container;
  HRESULT hr = VOQTrnDataExtensionCont::Find(object, container);
  if (FAILED(hr) || !container) return hr;
  const std::vector<VOQBaseUnknown_var> extensions = VOQTrnDataExtensionCont::ListExtensions(container);
  if (extensions.empty()) return hr;
  // Made only once there are extensions, so the earlier returns leave a null `children` null; a
  // list passed in is appended to, not emptied.
  if (!children) children = new VOQListPtrVOQBaseUnknown;
  for (const VOQBaseUnknown_var& member : extensions) {
    VOQI3DGeoVisu_var visu = member;
    if (!visu) continue;
    void* out = nullptr;
    // The query adds the reference that goes with the list, since the handles in `extensions`
    // release theirs on return.
    hr = member->QueryInterface(VOQBaseUnknown::ClassId(), &out);
    if (SUCCEEDED(hr) && out) children->Append(static_cast<VOQBaseUnknown*>(out));
  }
  return hr;
}
