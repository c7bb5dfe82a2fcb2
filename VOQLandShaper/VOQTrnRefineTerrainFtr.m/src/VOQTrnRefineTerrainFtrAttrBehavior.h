#pragma once
// What the inputs of the refine-terrain feature accept: VOQIAttrBehavior as a BOA data
// extension of "TrnRefineTerrain" and, declared when its meta class is made, of the cloud
// sub-feature "TrnElementBase" as well.
//
// GetAttributeFilter(name, filter): null arguments give E_FAIL. The terrain mesh ("Mesh")
// and a sub-feature's cloud ("Element") accept cloud geometry: a filter with one alternative
// holding the identifier of VOQICLDGeom. Every other attribute accepts anything: an empty
// filter. The lists are new and belong to the caller (VOQDeleteAttributeFilter); when they
// cannot be made, E_FAIL and *filter stays null.
#include "VOQIAttrBehavior.h"
#include "VOQRegistrationKit.h"

class VOQTrnRefineTerrainFtrAttrBehavior : public VOQIAttrBehavior {
  VOQDeclareModuleClass(VOQTrnRefineTerrainFtrAttrBehavior)
 public:
  VOQTrnRefineTerrainFtrAttrBehavior() = default;
  ~VOQTrnRefineTerrainFtrAttrBehavior() override = default;

  HRESULT GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) override;
};
