/*
 * Builds what is displayed for a feature: a new bag around the representation of its result,
 * carrying the feature's current material if it has one. Without a feature, a body representation
 * or a bag the answer is null; otherwise the caller gets one reference to release.
 */
#include "VOQFeatureDisplay.h"

#include "VOQ3DBagRep.h"
#include "VOQGraphicMaterial.h"
#include "VOQI3DGeoVisu.h"
#include "VOQIGraphicMaterial.h"
#include "VOQISpecObject.h"
#include "VOQVar.h"

VOQRep* VOQFeatureDisplay::BuildRep(VOQBaseUnknown* object) {
  VOQISpecObject_var feature = object;
  if (!feature) return nullptr;
  VOQI3DGeoVisu_var bodyVisu = feature->GetResult();
  VOQRep* body = bodyVisu ? bodyVisu->GiveRep() : nullptr;
  if (!body) return nullptr;
  VOQVar<VOQ3DBagRep> bag;
  bag.Attach(VOQ3DBagRep::CreateRep());
  if (!bag) return nullptr;
  body->AddRef();  // the bag's reference; the body's display keeps its own
  if (FAILED(bag->AddChild(*body))) {
    body->Release();
    return nullptr;
  }
  VOQBaseUnknown* shown = nullptr;
  if (VOQIGraphicMaterial_var materials = feature) materials->GetCurrentMaterial(shown);
  // Takes over the reference that came with the current material, so that it is dropped on every
  // way out.
  VOQBaseUnknown_var held;
  held.Attach(shown);
  if (auto* material = dynamic_cast<VOQGraphicMaterial*>(shown)) {
    bag->SetGraphicMaterial(material);
    if (VOQMappingOperator* op = material->GetMappingOperator()) bag->UpdateTextureCoordinates(op);
  }
  // The bag variable releases its own reference on return, so the caller's has to be counted
  // first.
  VOQ3DBagRep* made = bag.get();
  made->AddRef();
  return made;
}
