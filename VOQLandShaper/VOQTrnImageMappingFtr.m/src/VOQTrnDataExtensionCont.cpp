/*
 * Finds the named container that belongs to a PLM object and lists the features stored in it. Find
 * goes from the object's linkable interface to its PLM component and asks that component's
 * representation for the container. ListExtensions then turns such a container into a vector of
 * counted features.
 */
#include "VOQTrnDataExtensionCont.h"

#include "VOQILinkableObject.h"
#include "VOQIPLMLinkable.h"
#include "VOQIPLMNavRepReference.h"
#include "VOQISpecObject.h"
#include "VOQMetaClass.h"

namespace {
// Declared at load so that the extensions of feature containers reach it.
[[maybe_unused]] const VOQMetaClass* const kContainerType =
    VOQDeclareLateType(VOQTrnDataExtensionCont::kLateType, "VOQFeatCont");
}  // namespace

HRESULT VOQTrnDataExtensionCont::Find(VOQBaseUnknown* object, VOQIContainer_var& container) {
  if (!object) return E_FAIL;
  VOQILinkableObject_var linkable = object;
  if (!linkable) return E_FAIL;
  void* out = nullptr;
  HRESULT hr = VOQInstantiateComponent("VOQPLMLinkable", VOQIPLMLinkable::ClassId(), &out);
  // A call that succeeds without giving an object is turned into E_FAIL, so the code below can
  // rely on the pointer; the component look-up is guarded in the same way.
  if (FAILED(hr) || !out) return FAILED(hr) ? hr : E_FAIL;
  VOQIPLMLinkable_var plm;
  plm.Attach(static_cast<VOQIPLMLinkable*>(out));
  VOQBaseUnknown* component = nullptr;
  hr = plm->GetPLMComponent(linkable, component);
  if (FAILED(hr) || !component) return FAILED(hr) ? hr : E_FAIL;
  VOQBaseUnknown_var held;
  held.Attach(component);
  VOQIPLMNavRepReference_var representation = held;
  if (!representation) return E_FAIL;
  return representation->GetApplicativeContainer(kName, container, kLateType);
}

std::vector<VOQBaseUnknown_var> VOQTrnDataExtensionCont::ListExtensions(const VOQIContainer_var& container) {
  std::vector<VOQBaseUnknown_var> extensions;
  // A null container gives an empty list, the same answer as a container without extensions.
  if (!container) return extensions;
  _SEQUENCE_VOQBaseUnknown_ptr members;
  container->ListMembersHere("VOQIOsmExtension", members);
  for (VOQBaseUnknown* member : members) {
    VOQBaseUnknown_var held;
    // Attach takes over the member's reference before the feature test, so a member that is no
    // feature is still released when it is dropped.
    held.Attach(member);
    // The feature itself, not its extension-interface object.
    VOQISpecObject_var feature = held;
    if (feature) extensions.push_back(VOQBaseUnknown_var(feature.get()));
  }
  return extensions;
}
