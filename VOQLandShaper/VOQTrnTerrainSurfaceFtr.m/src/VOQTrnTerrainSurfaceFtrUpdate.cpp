/*
 * Builds the surface through the host adapter, then updates its deviation analysis if that is out
 * of date.
 */
#include "VOQTrnTerrainSurfaceFtrUpdate.h"

#include "VOQCldGenServices.h"
#include "VOQITrnTerrainSurface.h"

VOQModuleClass(VOQTrnTerrainSurfaceFtrUpdate, VOQIOsmUpdate, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIOsmUpdate, VOQTrnTerrainSurfaceFtrUpdate)

HRESULT VOQTrnTerrainSurfaceFtrUpdate::Update() {
  // Runs before the up-to-date test below, so that the analysis is judged against the newly built
  // surface.
  const HRESULT hr = VOQOsmUpdateAdapter::Update();
  VOQITrnTerrainSurface_var surface(GetImpl());
  VOQICldDistAnalysis_var analysis;
  if (surface && SUCCEEDED(surface->GetDeviationAnalysis(analysis)) && analysis) {
    VOQISpecObject_var feature(analysis);
    if (feature && !feature->IsUpToDate(nullptr)) VOQCldGenServices::Update(feature);
  }
  return hr;
}
