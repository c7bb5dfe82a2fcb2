/*
 * Supplies one fixed resolution, 0.001, whatever factory is given, and uses it for both arguments
 * of the shared tolerance. Sag and step come from the geometry and are zeroed before it is
 * checked.
 */
#include "VOQCldTolerance.h"

#include "VOQGeometry.h"

double VOQCldTolerance::ResolutionG0(const VOQGeoFactory*) { return 0.001; }

const VOQTolerance& VOQCldTolerance::GetTolerance(const VOQGeoFactory*) {
  static const VOQTolerance standard(ResolutionG0(nullptr), ResolutionG0(nullptr));
  return standard;
}

double VOQCldTolerance::TolG0(const VOQGeoFactory* factory) { return ResolutionG0(factory); }

HRESULT VOQCldTolerance::GetSagAndStep(const VOQGeometry* geometry, double& sag, double& step) {
  sag = 0.0;
  step = 0.0;
  if (!geometry) return E_INVALIDARG;
  geometry->GetSagAndStep(sag, step);
  return S_OK;
}
