#pragma once
// The update of an image-mapping proxy (late type "TrnImageMappingProxy"): VOQIOsmUpdate, a
// BOA data extension with the host's update behaviour (VOQOsmUpdateAdapter) as it is.
#include "VOQIOsmUpdate.h"
#include "VOQOsmUpdateAdapter.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingProxyUpdate : public VOQOsmUpdateAdapter {
  VOQDeclareModuleClass(VOQETrnImageMappingProxyUpdate)
 public:
  VOQETrnImageMappingProxyUpdate() = default;
  ~VOQETrnImageMappingProxyUpdate() override = default;
};
