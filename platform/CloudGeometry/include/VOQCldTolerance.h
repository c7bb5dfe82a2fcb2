#pragma once
// Resolutions of the cloud modeler: the distances under which two positions are one.
#include "VOQTolerance.h"
#include "VOQTypes.h"

class VOQGeoFactory;
class VOQGeometry;

class VOQCldTolerance {
 public:
  // The position (G0) resolution of the geometry of `factory`, millimetres: two points
  // closer than this are the same point (chaining polylines end to end, snapping a break line
  // to a vertex). The stand-in's factories all model at the standard scale, where it is
  // 0.001 mm; a null factory answers the same.
  static double ResolutionG0(const VOQGeoFactory* factory);
  // The tolerance object of the geometry of `factory`: at the standard scale, resolution and
  // tolerance lengths of 0.001 mm and no error; a null factory answers the same.
  static const VOQTolerance& GetTolerance(const VOQGeoFactory* factory);
  // The contour and drafting tolerance of the geometry of `factory`, millimetres: the
  // distance under which two points of a polyline are one and a polyline is closed. The
  // resolution (0.001 mm at the standard scale); a null factory answers the same.
  static double TolG0(const VOQGeoFactory* factory);
  // The tessellation accuracy of a geometry (VOQGeometry::GetSagAndStep): 0 and 0 for cloud
  // bodies and cells, the recorded sag (0.1 mm unless set) and 0 for a topological body.
  // S_OK; E_INVALIDARG with 0 and 0 for a null geometry.
  static HRESULT GetSagAndStep(const VOQGeometry* geometry, double& sag, double& step);
};
