#pragma once
// The terrain-surface feature ("TrnSurface" of catalog "VeltrixPhase2.feat"): a terrain
// surface built from clouds and meshes within working zones. The module implements it on
// the feature (VOQTrnTerrainSurfaceFtrImpl states what each operation answers).
//
// Operations declared for a caller before the module's implementation answers them have a
// body that answers E_NOTIMPL (outputs untouched), so that implementations and test
// stand-ins made before them still build.
//
// Working zones are "TrnElementWithValue" sub-features listed in "WorkingZone", each with
// its geometry ("Element") and its tolerance parameter ("ValueParm"). Zone indices run from
// 1 to GetNbWorkingZones and name the entries of "WorkingZone" in order, the same for every
// index-based operation and for GetWorkingZoneIndex.
#include "VOQBaseUnknown.h"
#include "VOQICldDistAnalysis.h"
#include "VOQISpecObject.h"
#include "VOQIZvrParm.h"
#include "VOQList.h"
#include "VOQVar.h"

class VOQITrnTerrainSurface : public VOQBaseUnknown {
  VOQDeclareInterface(VOQITrnTerrainSurface)
 public:
  // "Terrain": the clouds and meshes to build from.
  virtual HRESULT SetTerrains([[maybe_unused]] const VOQListValVOQISpecObject_var& terrains) { return E_NOTIMPL; }
  virtual HRESULT GetTerrains([[maybe_unused]] VOQListValVOQISpecObject_var& terrains) { return E_NOTIMPL; }
  // The surface tolerance, a length parameter (millimetres as stored), kept in
  // "ToleranceParm".
  virtual HRESULT SetToleranceParm(const VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetTolerance([[maybe_unused]] double tolerance) { return E_NOTIMPL; }
  virtual HRESULT GetToleranceParm([[maybe_unused]] VOQIZvrParm_var& parm) { return E_NOTIMPL; }
  // The stored value of the tolerance parameter (millimetres); E_FAIL, value untouched, when
  // there is none.
  virtual HRESULT GetTolerance([[maybe_unused]] double& tolerance) { return E_NOTIMPL; }
  // The surface detail (density), an integer parameter, kept in "SurfaceDetailParm".
  virtual HRESULT SetSurfaceDetailParm(const VOQIZvrParm_var& parm) = 0;
  virtual HRESULT SetSurfaceDetail([[maybe_unused]] int detail) { return E_NOTIMPL; }
  virtual HRESULT GetSurfaceDetailParm([[maybe_unused]] VOQIZvrParm_var& parm) { return E_NOTIMPL; }
  virtual HRESULT GetSurfaceDetail([[maybe_unused]] int& detail) { return E_NOTIMPL; }
  // Working zones, by index from 1 to GetNbWorkingZones.
  virtual HRESULT AddWorkingZone([[maybe_unused]] const VOQISpecObject_var& zone) { return E_NOTIMPL; }
  virtual HRESULT GetWorkingZoneIndex([[maybe_unused]] const VOQISpecObject_var& zone, [[maybe_unused]] int& index) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetWorkingZoneElement([[maybe_unused]] VOQISpecObject_var& element, [[maybe_unused]] int index) {
    return E_NOTIMPL;
  }
  virtual HRESULT RemoveWorkingZone([[maybe_unused]] int index) { return E_NOTIMPL; }
  virtual HRESULT GetNbWorkingZones([[maybe_unused]] int& count) { return E_NOTIMPL; }
  // Appends (without emptying them) the geometry and the tolerance (millimetres) of each
  // working zone that has both, in zone order, paired; the result of reading "WorkingZone".
  virtual HRESULT GetWorkingZones([[maybe_unused]] VOQListValVOQISpecObject_var& zones,
                                  [[maybe_unused]] VOQRawColldouble& tolerances) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetWorkingZoneTolerance([[maybe_unused]] double& tolerance, [[maybe_unused]] int index) {
    return E_NOTIMPL;
  }
  virtual HRESULT GetWorkingZoneToleranceParm([[maybe_unused]] VOQIZvrParm_var& parm, [[maybe_unused]] int index) {
    return E_NOTIMPL;
  }
  virtual HRESULT SetWorkingZoneTolerance([[maybe_unused]] double tolerance, [[maybe_unused]] int index) {
    return E_NOTIMPL;
  }
  // "MappingMode": 1 imposes the vertical direction in the build.
  virtual HRESULT SetMappingMode(int mode) = 0;
  virtual HRESULT GetMappingMode([[maybe_unused]] int& mode) { return E_NOTIMPL; }
  // "OutsideWZStatus": the surface is also built outside its working zones.
  virtual HRESULT SetOutsideWZStatus([[maybe_unused]] const unsigned char& status) { return E_NOTIMPL; }
  virtual HRESULT GetOutsideWZStatus([[maybe_unused]] unsigned char& status) { return E_NOTIMPL; }
  // "RequiredAccuracy": read by the build, not used.
  virtual HRESULT SetRequiredAccuracy([[maybe_unused]] double accuracy) { return E_NOTIMPL; }
  virtual HRESULT GetRequiredAccuracy([[maybe_unused]] double& accuracy) { return E_NOTIMPL; }
  // The surface's own distance analysis ("DeviationAnalysis"), null when it has none.
  virtual HRESULT CreateDeviationAnalysis() { return E_NOTIMPL; }
  virtual HRESULT GetDeviationAnalysis([[maybe_unused]] VOQICldDistAnalysis_var& analysis) { return E_NOTIMPL; }
};
VOQDeclareHandle(VOQITrnTerrainSurface);
inline constexpr IID IID_VOQITrnTerrainSurface = VOQITrnTerrainSurface::ClassId();
