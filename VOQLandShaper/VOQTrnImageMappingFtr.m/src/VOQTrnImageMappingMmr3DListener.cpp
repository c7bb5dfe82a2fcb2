/*
 * Copies a terrain's show state onto its image mapping. OnWarning finds the mapping and the
 * terrain it extends, reads the terrain's show attribute, writes it to the mapping's own
 * properties and then dispatches a modification event.
 */
#include "VOQTrnImageMappingMmr3DListener.h"

#include "VOQAssert.h"
#include "VOQIModelEvents.h"
#include "VOQIOsmExtension.h"
#include "VOQISpecObject.h"
#include "VOQITrnImageMapping.h"
#include "VOQIVisProperties.h"
#include "VOQModifyVisProperties.h"

VOQModuleClass(VOQTrnImageMappingMmr3DListener, VOQIMmiGlobalListener, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIMmiGlobalListener, VOQTrnImageMappingMmr3DListener)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingMmr3DListener";
// The warning of a changed show state.
constexpr int kShowWarning = 4;
}  // namespace

HRESULT VOQTrnImageMappingMmr3DListener::OnWarning(VOQMmrWarning* warning) {
  VOQITrnImageMapping_var mapping = GetImpl();
  VOQIOsmExtension_var extension = GetImpl();
  // Checked before the warning's type, so a mapping without one of the two interfaces is reported
  // for unrelated warnings too.
  if (!mapping || !extension) {
    __OmyAssertionFailed(kSource, __LINE__);
    return E_UNEXPECTED;
  }
  void* out = nullptr;
  extension->GetExtendedFeature(VOQISpecObject::ClassId(), &out);
  VOQISpecObject_var terrain;
  terrain.Attach(static_cast<VOQISpecObject*>(static_cast<VOQBaseUnknown*>(out)));
  VOQIVisProperties_var terrainProperties = terrain;
  if (terrain && warning && warning->GetWarningType() == kShowWarning && terrainProperties) {
    VOQVisPropertiesValues read;
    int show = 1;
    if (FAILED(terrainProperties->GetPropertiesAtt(read, VOQVPShow, VOQVPGlobalType)) || FAILED(read.GetShowAttr(show)))
      show = 1;
    if (VOQIVisProperties_var own = mapping) {
      VOQVisPropertiesValues values;
      // Only 1 counts as shown: a read value of 2, for example, is stored as 0.
      values.SetShowAttr(show == 1 ? 1 : 0);
      own->SetPropertiesAtt(values, VOQVPShow, VOQVPGlobalType);
      // The event follows the write, so a receiver that reads the properties finds the new state.
      // Without model events the write still stands.
      if (VOQIModelEvents_var events = mapping) {
        const VOQModifyVisProperties modify(mapping->GetImpl(), VOQPathElement(), VOQVPGlobalType, VOQVPShow, values);
        events->Dispatch(modify);
      }
    }
  }
  return E_FAIL;
}
