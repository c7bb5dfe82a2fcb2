#pragma once
// The update of the terrain-surface feature: VOQIOsmUpdate as a BOA data extension of
// "TrnSurface". Update runs the host's update (which builds the surface) and then brings
// the feature's deviation analysis up to date when it has one that is not
// (VOQCldGenServices::Update); it answers the result of the surface's update, the
// analysis's being dropped. The other operations are the host's.
#include "VOQOsmUpdateAdapter.h"
#include "VOQRegistrationKit.h"

class VOQTrnTerrainSurfaceFtrUpdate : public VOQOsmUpdateAdapter {
  VOQDeclareModuleClass(VOQTrnTerrainSurfaceFtrUpdate)
 public:
  VOQTrnTerrainSurfaceFtrUpdate() = default;
  ~VOQTrnTerrainSurfaceFtrUpdate() override = default;

  HRESULT Update() override;
};
