/*
 * Offers the surface's deviation analysis for display by handing the caller a new one-element
 * list.
 */
#include "VOQrnTerrainSurfaceFtrVisuChildren.h"

#include <new>

#include "VOQITrnTerrainSurface.h"

VOQModuleClass(VOQrnTerrainSurfaceFtrVisuChildren, VOQIVisuChildren, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIVisuChildren, VOQrnTerrainSurfaceFtrVisuChildren)

HRESULT VOQrnTerrainSurfaceFtrVisuChildren::GetChildrenToVisualize(VOQListValVOQBaseUnknown_var** children,
                                                                   VOQListValVOQBaseUnknown_var** second) {
  if (!children) return E_FAIL;
  if (!second) return E_FAIL;
  // Both pointers are read here, so before the call the caller must set each to null or to a list
  // made with new.
  for (VOQListValVOQBaseUnknown_var** list : {children, second})
    if (*list) {
      (*list)->RemoveAll();
      delete *list;
      *list = nullptr;
    }
  VOQITrnTerrainSurface_var surface(GetImpl());
  VOQICldDistAnalysis_var analysis;
  if (surface && SUCCEEDED(surface->GetDeviationAnalysis(analysis)) && analysis) {
    // When memory is exhausted, children stays null and the answer is still S_OK.
    if (auto* shown = new (std::nothrow) VOQListValVOQBaseUnknown_var) {
      shown->Append(VOQBaseUnknown_var(analysis));
      *children = shown;
    }
  }
  return S_OK;
}
