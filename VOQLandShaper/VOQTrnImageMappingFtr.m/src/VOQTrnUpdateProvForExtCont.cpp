/*
 * Brings the stale extensions of an object's container up to date, one at a time. Each is updated
 * first, then has its own display recomputed, then has its terrain notified, so that both
 * notifications find the updated data.
 */
#include "VOQTrnUpdateProvForExtCont.h"

#include "VOQI3DGeoVisu.h"
#include "VOQIOsmExtension.h"
#include "VOQISpecObject.h"
#include "VOQModify.h"
#include "VOQTrnDataExtensionCont.h"
#include "VOQTrnImageMappingServices.h"

VOQModuleClass(VOQTrnUpdateProvForExtCont, VOQIUpdateProvider, "VOQNULL", TypeOfClass_Implementation)
VOQRegisterBOA(VOQIUpdateProvider, VOQTrnUpdateProvForExtCont)

VOQTrnUpdateProvForExtCont* VOQTrnUpdateProvForExtCont::Make() {
  return static_cast<VOQTrnUpdateProvForExtCont*>(VOQRegistrationKit::Create<VOQTrnUpdateProvForExtCont>());
}

int VOQTrnUpdateProvForExtCont::Update(VOQBaseUnknown* object, VOQBaseUnknown_var) {
  if (!object) return 1;
  VOQIContainer_var container;
  if (FAILED(VOQTrnDataExtensionCont::Find(object, container)) || !container) return 1;
  int result = 1;
  // The list holds one counted handle per extension; clearing `member` after its turn releases
  // that reference before the next extension is handled, not at the end of the loop.
  for (VOQBaseUnknown_var& member : VOQTrnDataExtensionCont::ListExtensions(container)) {
    VOQISpecObject_var feature = member;
    if (!feature || feature->IsUpToDate(nullptr)) {
      member = nullptr;
      continue;
    }
    result = static_cast<int>(feature->Update());
    VOQIOsmExtension_var extension = member;
    VOQISpecObject_var terrain;
    if (extension) {
      // GetExtendedFeature hands over a counted reference, which Attach adopts, so no release is
      // written here.
      void* out = nullptr;
      if (SUCCEEDED(extension->GetExtendedFeature(VOQISpecObject::ClassId(), &out)) && out)
        terrain.Attach(static_cast<VOQISpecObject*>(out));
    }
    if (VOQI3DGeoVisu_var visu = feature) visu->ModifyRep(VOQModify(feature->GetImpl(), VOQBaseUnknown::ClassId(), 1));
    VOQTrnImageMappingServices::SendModifyNotif(terrain);
    member = nullptr;
  }
  return result;
}
