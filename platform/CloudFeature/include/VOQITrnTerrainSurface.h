#pragma once
// The terrain-surface feature ("TrnSurface" of catalog "VeltrixPhase2.feat"): a terrain
// surface built from clouds and meshes within working zones. The module implements it on
// the feature.
#include "VOQBaseUnknown.h"
#include "VOQIZvrParm.h"
#include "VOQVar.h"

class VOQITrnTerrainSurface : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnTerrainSurface)
 public:
  // The surface tolerance, a length parameter (millimetres as stored), kept in
  // "ToleranceParm".
  virtual HRESULT SetToleranceParm(const VOQIZvrParm_var& parm) = 0;
  // The surface detail (density), an integer parameter, kept in "SurfaceDetailParm".
  virtual HRESULT SetSurfaceDetailParm(const VOQIZvrParm_var& parm) = 0;
  // "MappingMode": 1 imposes the vertical direction in the build.
  virtual HRESULT SetMappingMode(int mode) = 0;
};
VOQDeclareHandle(VOQITrnTerrainSurface);
inline constexpr IID IID_VOQITrnTerrainSurface = VOQITrnTerrainSurface::ClassId();
