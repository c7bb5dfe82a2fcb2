#pragma once
// What the inputs of the terrain-surface feature accept: VOQIAttrBehavior as a BOA data
// extension of "TrnSurface" and, declared when its meta class is made, of the working-zone
// sub-feature "TrnElementWithValue" as well.
//
// GetAttributeFilter(name, filter): null arguments give E_FAIL. "Terrain" accepts cloud
// geometry: one alternative holding the identifier of VOQICLDGeom. A zone's "Element"
// accepts a surface or a volume: two alternatives, VOQIMfBiDimResult and VOQIMfTriDimResult.
// Every other attribute accepts anything: an empty filter. The lists are new and belong to
// the caller; when the outer list cannot be made, E_FAIL and *filter stays null; an inner
// list that cannot be made is left out.
#include "VOQIAttrBehavior.h"
#include "VOQRegistrationKit.h"

class VOQTrnTerrainSurfaceFtrAttrBehavior : public VOQIAttrBehavior {
  VOQDeclareModuleClass(VOQTrnTerrainSurfaceFtrAttrBehavior)
 public:
  VOQTrnTerrainSurfaceFtrAttrBehavior() = default;
  ~VOQTrnTerrainSurfaceFtrAttrBehavior() override = default;

  HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) override;
};
