#pragma once
// What the terrain-surface feature shows as its children: VOQIVisuChildren as a BOA data
// extension of "TrnSurface". GetChildrenToVisualize: a null output pointer gives E_FAIL (the
// first is looked at before the second); lists already present are emptied, deleted and set
// null; then, when the feature has a deviation analysis, children becomes a new list holding
// only that analysis (the caller deletes it); the second list stays null. S_OK.
// GetChildrenToVisualizeUnderMyRep is the host's.
#include "VOQExtIVisuChildren.h"
#include "VOQRegistrationKit.h"

class VOQrnTerrainSurfaceFtrVisuChildren : public VOQExtIVisuChildren {
  VOQDeclareModuleClass(VOQrnTerrainSurfaceFtrVisuChildren)
 public:
  VOQrnTerrainSurfaceFtrVisuChildren() = default;
  ~VOQrnTerrainSurfaceFtrVisuChildren() override = default;

  HRESULT GetChildrenToVisualize(VOQListValVOQBaseUnknown_var** children,
                                 VOQListValVOQBaseUnknown_var** second) override;
};
