/*
 * Answers status 0 for the surface's deviation analysis and leaves the answer for other children
 * to the host adapter.
 */
#include "VOQrnTerrainSurfaceFtrVisibleChild.h"

#include "VOQICldDistAnalysis.h"

VOQModuleClass(VOQrnTerrainSurfaceFtrVisibleChild, VOQISpecVisibleChild, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQISpecVisibleChild, VOQrnTerrainSurfaceFtrVisibleChild)

HRESULT VOQrnTerrainSurfaceFtrVisibleChild::VisibilityChildStatus(int visibility, const VOQBaseUnknown* child,
                                                                 int* status) {
  // A null child or status goes on to the adapter, so neither is dereferenced here.
  if (child && status) {
    VOQICldDistAnalysis_var analysis(child->GetImpl());
    if (analysis) {
      *status = 0;
      return S_OK;
    }
  }
  return VOQGmoSpecVisibleChildAdapter::VisibilityChildStatus(visibility, child, status);
}
