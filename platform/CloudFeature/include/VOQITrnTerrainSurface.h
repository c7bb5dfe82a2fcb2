#pragma once
// The terrain-surface feature ("TrnSurface" of catalog "VeltrixPhase2.feat"): a terrain
// surface built from clouds and meshes within working zones. The module implements it on
// the feature.
//
// Operations declared for a caller before the module's implementation answers them have a
// body that answers E_NOTIMPL (outputs untouched), so that implementations and test
// stand-ins made before them still build.
#include "VOQBaseUnknown.h"
#include "VOQICldDistAnalysis.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQList.h"
#include "VOQVar.h"

class VOQITrnTerrainSurface : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnTerrainSurface)
 public:
  // The surface tolerance, a length parameter (millimetres as stored), kept in
  // "ToleranceParm".
  virtual HRESULT SetToleranceParm(const VOQIZvrParm_var& parm) = 0;
  // The stored value of the tolerance parameter (millimetres); E_FAIL, value untouched, when
  // there is none.
  virtual HRESULT GetTolerance([[maybe_unused]] double& tolerance) { return E_NOTIMPL; }
  // The surface detail (density), an integer parameter, kept in "SurfaceDetailParm".
  virtual HRESULT SetSurfaceDetailParm(const VOQIZvrParm_var& parm) = 0;
  // Appends (without emptying them) the geometry and the tolerance (millimetres) of each
  // working zone that has both, in zone order, paired; the result of reading "WorkingZone".
  virtual HRESULT GetWorkingZones([[maybe_unused]] VOQListValVOQISpecObject_var& zones,
                                  [[maybe_unused]] VOQRawColldouble& tolerances) {
    return E_NOTIMPL;
  }
  // "MappingMode": 1 imposes the vertical direction in the build.
  virtual HRESULT SetMappingMode(int mode) = 0;
  // "OutsideWZStatus": the surface is also built outside its working zones.
  virtual HRESULT GetOutsideWZStatus([[maybe_unused]] unsigned char& status) { return E_NOTIMPL; }
  // The surface's own distance analysis ("DeviationAnalysis"), null when it has none.
  virtual HRESULT GetDeviationAnalysis([[maybe_unused]] VOQICldDistAnalysis_var& analysis) {
    return E_NOTIMPL;
  }
};
VOQDeclareHandle(VOQITrnTerrainSurface);
inline constexpr IID IID_VOQITrnTerrainSurface = VOQITrnTerrainSurface::ClassId();
