/*
 * Serves feature-level requests by passing them to the feature, its attribute access or its
 * document, and turning the result into a handle, a body or an HRESULT. The attribute operations
 * first resolve the caller's key by name to the feature's own key, so the type tests rest on what
 * this feature declares. Both double accessors then go through GetZvrParm, which presents a stored
 * parameter and a plain attribute through one parameter interface. Each public operation also
 * tests a fault point bearing its own name.
 */
#include "VOQCivilFeatureServices.h"

#include <map>
#include <vector>

#include "VOQBody.h"
#include "VOQCldGenServices.h"
#include "VOQDocument.h"
#include "VOQFaultPoints.h"
#include "VOQFeatureAttributes.h"
#include "VOQILinkableObject.h"
#include "VOQIMechanicalImportInternal.h"
#include "VOQIParmAsStored.h"
#include "VOQOmbUniversalLink.h"
#include "VOQTopData.h"
#include "VOQWire.h"
#include "VOQZvrAttributeParm.h"

namespace {

// Builds the full fault point name, for example "VOQCivilFeatureServices::GetZvrParm". An
// operation that calls another one here is subject to both points: arming GetZvrParm also makes
// GetZvrDoubleValue and SetZvrDoubleValue fail.
bool Fails(const char* operation) { return VOQFaultPoints::Hit(std::string("VOQCivilFeatureServices::") + operation); }

// This feature's own key of the attribute that `key` names.
VOQISpecAttrKey_var OwnKey(VOQISpecAttrAccess* access, VOQISpecAttrKey* key) {
  // Only the name is read from the caller's key, so a key obtained from another feature works here
  // as long as this feature declares that name.
  if (!access || !key) return nullptr;
  VOQISpecAttrKey_var own;
  // Attach takes over the reference that GetAttrKey returns; a plain assignment would count a
  // second one and leave the first unreleased.
  own.Attach(access->GetAttrKey(key->GetName()));
  return own;
}

// The pointer is borrowed from the access, with no reference taken, so use it only while the
// access is alive. It is null when the implementation object is not a feature.
VOQISpecObject* FeatureOf(VOQISpecAttrAccess* access) {
  return access ? dynamic_cast<VOQISpecObject*>(access->GetImpl()) : nullptr;
}

}  // namespace

VOQISpecObject_var VOQCivilFeatureServices::InstanciateFeature(VOQBaseUnknown* container, const VOQString& type,
                                                               const VOQString& catalog) {
  if (Fails("InstanciateFeature")) return nullptr;
  // The handle asks the object for its container interface; an object that does not offer it
  // leaves the handle null and nothing is created.
  VOQIContainer_var cont = container;
  if (!cont) return nullptr;
  return cont->Instanciate(type, catalog);
}

HRESULT VOQCivilFeatureServices::AddFeatureExtension(const VOQISpecObject_var& feature, const VOQString& key,
                                                     VOQISpecObject_var& extension) {
  if (!feature || Fails("AddFeatureExtension")) return E_FAIL;
  // The new extension goes to a local handle first, so the caller's handle changes only on
  // success. The feature's own code is returned either way.
  VOQISpecObject_var made;
  HRESULT hr = feature->AddFeatureExtension(key, made);
  if (SUCCEEDED(hr)) extension = made;
  return hr;
}

HRESULT VOQCivilFeatureServices::GetFeatureExtension(const VOQISpecObject_var& feature, const VOQString& key,
                                                     VOQISpecObject_var& extension) {
  if (!feature || Fails("GetFeatureExtension")) return E_FAIL;
  return feature->GetFeatureExtension(key, extension);
}

HRESULT VOQCivilFeatureServices::RemoveFeatureExtension(const VOQISpecObject_var& feature, const VOQString& key) {
  if (!feature || Fails("RemoveFeatureExtension")) return E_FAIL;
  return feature->RemoveFeatureExtension(key);
}

VOQIPLMNavRepReference_var VOQCivilFeatureServices::GetPLMNavRepReferenceFromFeature(const VOQISpecObject_var& feature) {
  if (!feature || Fails("GetPLMNavRepReferenceFromFeature")) return nullptr;
  VOQBaseUnknown_var document = feature->GetDocument();
  // The cast pointer is borrowed; the document handle above keeps the object alive until the
  // function returns.
  auto* doc = dynamic_cast<VOQDocument*>(document.get());
  return doc ? VOQIPLMNavRepReference_var(doc->GetRepReference()) : nullptr;
}

VOQIPLMNavReference_var VOQCivilFeatureServices::GetPLMNavReferenceFromFeature(const VOQISpecObject_var& feature) {
  if (!feature || Fails("GetPLMNavReferenceFromFeature")) return nullptr;
  VOQBaseUnknown_var document = feature->GetDocument();
  VOQILinkableObject_var linkable = document;
  VOQIPLMComponent* component = nullptr;
  if (!linkable || FAILED(linkable->GetPLMComponent(component)) || !component) return nullptr;
  // GetPLMComponent gives out a counted reference through a raw pointer. The handle takes it over
  // and releases it on return, while the result holds its own. The result is null when the
  // component is not a navigation reference.
  VOQIPLMComponent_var held;
  held.Attach(component);
  return VOQIPLMNavReference_var(held);
}

HRESULT VOQCivilFeatureServices::GetPartReferenceFromImport(VOQBaseUnknown* import, VOQIPLMNavReference_var& reference) {
  if (Fails("GetPartReferenceFromImport")) return E_FAIL;
  VOQIMechanicalImportInternal_var imported = import;
  if (!imported) return E_FAIL;
  VOQIPLMNavReference_var found = imported->GetImportedReference();
  if (!found) return E_FAIL;
  reference = found;
  return S_OK;
}

HRESULT VOQCivilFeatureServices::GetContFromRepRef(const VOQIPLMNavRepReference_var& reference, const VOQString& name,
                                                   VOQIContainer_var& container, const char* lateType) {
  if (!reference || Fails("GetContFromRepRef")) return E_FAIL;
  return reference->GetApplicativeContainer(name, container, lateType);
}

// Gives a parameter for any attribute the feature declares. A tk_parm attribute already holds a
// parameter, which is returned itself; for another type a view is made over the feature and the
// attribute's name. The output is assigned only once a parameter exists.
HRESULT VOQCivilFeatureServices::GetZvrParm(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, VOQIZvrParm_var& parm) {
  if (Fails("GetZvrParm")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key);
  VOQISpecObject* feature = FeatureOf(access);
  if (!own || !feature) return E_FAIL;
  if (own->GetType() == tk_parm) {
    VOQIZvrParm_var held = access->GetSpecObject(own);
    if (!held) return E_FAIL;
    parm = held;
    return S_OK;
  }
  VOQIZvrParm_var view;
  view.Attach(VOQZvrAttributeParm::Create(feature, own->GetName()));
  if (!view) return E_FAIL;
  const VOQFeatureAttributes::Slot* slot = feature->Attributes().Find(own->GetName());
  // A published name, when the attribute has one, becomes the view's title; otherwise the view
  // keeps the title it was created with.
  if (slot && !slot->publishedName.IsNull()) view->SetTitle(slot->publishedName);
  parm = view;
  return S_OK;
}

HRESULT VOQCivilFeatureServices::GetZvrDoubleValue(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, double& value,
                                                   int flag) {
  if (Fails("GetZvrDoubleValue")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key);
  // A tk_parm attribute skips this test because GetZvrParm fails by itself when no parameter is
  // stored. For other types a view is made without looking at the value, so an unvalued attribute
  // must be refused here. SetZvrDoubleValue has no such test, since it may give the first value.
  if (!own || (own->GetType() != tk_parm && !access->IsValuated(own))) return E_FAIL;
  VOQIZvrParm_var parm;
  if (FAILED(GetZvrParm(access, own, parm))) return E_FAIL;
  VOQIParmAsStored_var stored = parm;
  if (!stored) return E_FAIL;
  // Flag 0 reads Value(), and any other flag reads the number as stored. This mirrors
  // SetZvrDoubleValue, where 0 writes in SI and the rest in model units. The stored interface is
  // required here for both flags, but there only for a nonzero one.
  value = flag == 0 ? parm->Value() : stored->ValueStored();
  return S_OK;
}

HRESULT VOQCivilFeatureServices::SetZvrDoubleValue(VOQISpecAttrAccess* access, VOQISpecAttrKey* key, double value,
                                                   int flag) {
  if (Fails("SetZvrDoubleValue")) return E_FAIL;
  VOQIZvrParm_var parm;
  if (FAILED(GetZvrParm(access, key, parm))) return E_FAIL;
  if (flag == 0) return parm->ValuateInSI(value);
  VOQIParmAsStored_var stored = parm;
  return stored ? stored->ValuateInModelUnits(value) : E_FAIL;
}

HRESULT VOQCivilFeatureServices::GetPointedElement(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                   VOQBaseUnknown_var& element) {
  if (Fails("GetPointedElement")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key);
  if (!own || own->GetType() != tk_external) return E_FAIL;
  VOQBaseUnknown_var pointed = access->GetPointedElement(own);
  if (!pointed) return E_FAIL;
  element = pointed;
  return S_OK;
}

HRESULT VOQCivilFeatureServices::GetExternalElement(VOQISpecAttrAccess* access, VOQISpecAttrKey* key,
                                                    VOQBaseUnknown_var& element) {
  if (Fails("GetExternalElement")) return E_FAIL;
  VOQISpecAttrKey_var own = OwnKey(access, key);
  if (!own || own->GetType() != tk_external) return E_FAIL;
  VOQBaseUnknown_var pointed = access->GetPointedElement(own);
  if (!pointed) return E_FAIL;
  // A link object is followed to the element it designates, with the link's own return code. Any
  // other object is itself the answer. GetPointedElement differs in that it returns the link
  // unfollowed.
  if (const auto* link = dynamic_cast<const VOQOmbUniversalLink*>(pointed.get())) return link->GetElement(element);
  element = pointed;
  return S_OK;
}

VOQISpecObject_var VOQCivilFeatureServices::GetExtendedObject(const VOQISpecObject_var& extension) {
  if (!extension || Fails("GetExtendedObject")) return nullptr;
  return extension->GetExtendedFeature();
}

// Copies the wires of the feature's body into a new body of the given factory, vertex by vertex,
// with the same sag; no intermediate points are computed. Returns null with flag 0 when there is
// nothing to copy, otherwise the body with flag 1.
VOQBody* VOQCivilFeatureServices::TessellateSpec(VOQGeoFactory* factory, VOQTopData* topData,
                                                 const VOQISpecObject_var& feature, int& flag) {
  // Cleared before the first test so that each early return reports 0.
  flag = 0;
  if (!factory || !feature || Fails("TessellateSpec")) return nullptr;
  const VOQBody* curve = VOQCldGenServices::GetBody(feature);
  if (!curve) return nullptr;
  std::vector<const VOQWire*> wires;
  // Domains are numbered from 1. Those that are not wires are skipped, and if none is left the
  // function returns before a body is created in the factory.
  for (int i = 1; i <= curve->GetNbDomains(); ++i)
    if (const auto* wire = dynamic_cast<const VOQWire*>(curve->GetDomain(i))) wires.push_back(wire);
  if (wires.empty()) return nullptr;
  VOQBody* body = VOQBody::Create(factory);
  if (!body) return nullptr;
  body->SetSag(curve->GetSag());
  std::map<int, int> copied;  // vertex of the curve -> vertex of the new body
  for (const VOQWire* wire : wires) {
    std::vector<int> vertices;
    for (int v : wire->GetVertices()) {
      // Shared vertices stay shared. With wires (4, 7) and (7, 9), vertex 7 is added on the first
      // wire and found in the map on the second, so both use the same new number and the body gets
      // three vertices, not four. The 0 is a placeholder, replaced at once by the number from
      // AddVertex.
      auto [at, added] = copied.try_emplace(v, 0);
      if (added) {
        VOQMathPoint p;
        curve->GetVertex(v, p);
        at->second = body->AddVertex(p);
      }
      vertices.push_back(at->second);
    }
    body->AddWire(vertices);
  }
  // The topological data is optional; without it the body is made but not reported.
  if (topData) topData->Report("TessellateSpec", body);
  flag = 1;
  return body;
}
