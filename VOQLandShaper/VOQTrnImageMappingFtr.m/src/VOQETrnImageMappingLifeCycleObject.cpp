/*
 * Deletes an image mapping in an order that lets its neighbours adjust. The features pointing at
 * it are unlinked while it still exists, then the host deletes it, and last the mapping it was
 * linked to is refreshed.
 */
#include "VOQETrnImageMappingLifeCycleObject.h"

#include <memory>

#include "VOQAssert.h"
#include "VOQIGraphicMaterial.h"
#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQMmSpecRelations.h"
#include "VOQTrnImageMappingServices.h"

VOQModuleClass(VOQETrnImageMappingLifeCycleObject, VOQMfLifeCycleObjectAdapter, "TrnImageMapping",
               TypeOfClass_DataExtension)
VOQRegisterBOA(LifeCycleObject, VOQETrnImageMappingLifeCycleObject)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingLifeCycleObject";
// The owner of every material the image mappings apply to a terrain.
constexpr const char* kMaterialOwner = "VOQTrnImageMappingVisu";

// Unlinks the image mapping of `feature` from the mapping being deleted and takes the
// feature's image-mapping texture away.
void Unlink(const VOQISpecObject_var& feature) {
  VOQITrnImageMapping_var mapping;
  VOQTrnImageMappingServices::GetImageMappingExtension(feature, mapping);
  if (!mapping) return;
  // The texture goes only after the link is cut: if the unlinking fails, the feature keeps its
  // material and gets no notification.
  if (FAILED(mapping->RemoveLinkedImageMapping())) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  VOQIGraphicMaterial_var materials = feature;
  if (!materials) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  // GetCurrentMaterial hands back a counted pointer; only its presence matters here, so the
  // reference is given up at once.
  VOQBaseUnknown* current = nullptr;
  materials->GetCurrentMaterial(current);
  if (!current) return;
  current->Release();
  materials->RemoveMaterial(kMaterialOwner, 1);
  VOQTrnImageMappingServices::SendModifyNotif(feature);
}
}  // namespace

void VOQETrnImageMappingLifeCycleObject::remove(int flag) {
  const VOQISpecObject_var self = GetImpl();
  if (!self) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  {
    // The list is owned here, and the enclosing block frees it before the host's deletion runs.
    std::unique_ptr<VOQListValVOQBaseUnknown_var> pointing(
        VOQMmSpecRelations(self).GetPointingElements(VOQBaseUnknown::ClassId(), 1));
    if (pointing)
      for (const VOQBaseUnknown_var& element : *pointing)
        if (VOQISpecObject_var feature = element) Unlink(feature);
  }
  // The link is read before the deletion, while this mapping can still be asked for it; the
  // counted pointer then holds the linked mapping for the flag update.
  VOQBaseUnknown_var linked;
  if (VOQITrnImageMapping_var mapping = self) mapping->GetLinkedImageMapping(linked);
  VOQMfLifeCycleObjectAdapter::remove(flag);
  VOQTrnImageMappingServices::UpdatePropagateFlag(VOQITrnImageMapping_var(linked));
}
