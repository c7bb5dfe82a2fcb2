#pragma once
// The deletion of an image mapping: LifeCycleObject on the feature extension
// "TrnImageMapping", a BOA data extension over the host's deletion
// (VOQMfLifeCycleObjectAdapter) that first cuts the links other mappings hold to this one.
#include "LifeCycleObject.h"
#include "VOQMfLifeCycleObjectAdapter.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingLifeCycleObject : public VOQMfLifeCycleObjectAdapter {
  VOQDeclareModuleClass(VOQETrnImageMappingLifeCycleObject)
 public:
  VOQETrnImageMappingLifeCycleObject() = default;
  ~VOQETrnImageMappingLifeCycleObject() override = default;

  // For each feature that points at this mapping (VOQMmSpecRelations) and carries an image
  // mapping, in order: that mapping loses its link (RemoveLinkedImageMapping); the texture
  // material the image mappings applied to the feature (owner "VOQTrnImageMappingVisu"), if
  // any, is removed and the feature is sent a modify notification. A step that fails gives
  // an assertion report and passes to the next feature. Then the host deletes this mapping,
  // and the mapping it linked to, if any, has its propagate flag brought up to date
  // (VOQTrnImageMappingServices::UpdatePropagateFlag). A mapping that is no feature: report,
  // nothing deleted.
  void remove(int flag) override;
};
