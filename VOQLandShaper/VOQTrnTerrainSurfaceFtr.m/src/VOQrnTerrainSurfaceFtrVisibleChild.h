#pragma once
// Whether a child of the terrain-surface feature shows with it: VOQISpecVisibleChild as a BOA
// data extension of "TrnSurface". The host's answer, except for the deviation analysis (a
// child whose implementation answers VOQICldDistAnalysis): status 0 and S_OK, so the analysis
// keeps its own visibility.
#include "VOQGmoSpecVisibleChildAdapter.h"
#include "VOQRegistrationKit.h"

class VOQrnTerrainSurfaceFtrVisibleChild : public VOQGmoSpecVisibleChildAdapter {
  VOQDeclareModuleClass(VOQrnTerrainSurfaceFtrVisibleChild)
 public:
  VOQrnTerrainSurfaceFtrVisibleChild() = default;
  ~VOQrnTerrainSurfaceFtrVisibleChild() override = default;

  HRESULT VisibilityChildStatus(int visibility, const VOQBaseUnknown* child, int* status) override;
};
