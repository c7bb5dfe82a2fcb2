#pragma once
// The build of the terrain-surface feature: VOQIBuild as a BOA code extension of
// "TrnSurface", on the cloud-feature layer's build sequence (command
// "VOQTrnTerrainSurfaceUICmd", with report).
//
// BuildBody(factory, topData, message) answers a new polyhedral terrain body in `factory`
// (VOQSttTerrainSurface), or null with the reason in `message` (catalog
// "VOQTrnTerrainSurfaceFtr" or a common message; unchanged where said). In order:
//   1. null factory or topological data, or a feature without VOQITrnTerrainSurface: null.
//   2. A progress object, connected to the feature's VOQIInterrupt when it has one.
//   3. Meshes: each terrain (null entries skipped) must pass VOQCldGenServices::CheckMesh
//      (codes 0 and 2): 3 "MeshNMFEdges", 4 "MeshNMFVertices", 5 "MeshConnectedZones", other
//      codes the common message 13; its triangle-mesh cells (0x0D214005) are gathered. No
//      cell at all: the common message 2. An unreadable terrain list: null, unchanged.
//   4. Tolerance, mapping mode, required accuracy (not used), surface detail (1000 without
//      parameter; outside 10 to 5000 refused) and OutsideWZStatus: a failed read refuses,
//      message unchanged.
//   5. Working zones (when there are any): the closed body of each zone, made zone by zone so
//      that a zone without closed domain gives a null body at its own place and the bodies
//      and tolerances handed on stay paired (the operator skips the null body with its
//      tolerance); a failure to make them refuses, unchanged. Two zone bodies whose
//      intersection (VOQZEKCreateDynBoolean, type 2) has a result: "IntersectingWorkingZone".
//      A zone body that holds no mesh vertex (VOQCivilTopoServices::PointInBody answers
//      inside (2) or undetermined (0xFFFF)): "IntersectionWorkingZoneTerrain".
//   6. The trace line "ipTopData -> GetSoftwareConfiguration() : ZEKLevel : <level>".
//   7. Survey points of each cell (VOQTrnFeatureServices::GetNumSurveyPoints), weighted with
//      the resolution length of the factory's tolerance object; more than 500 in one cell:
//      "TooManySurveyPoints".
//   8. The operator, with surface detail 100 in test mode (IsUVTModeAuthorized), the vertical
//      direction when the mapping mode is 1, the zones outside forced as OutsideWZStatus. A
//      VOQError of the operator or of the intersection test: its text as message and null.
//   9. The closed bodies made for the zones leave the factory; the trace line
//      "VOQPGMTopoDebug::GetCompletedLevel : ZEKLevel : <level>" is written.
// Cost: that of the mesh checks, O(Z^2) intersection tests for Z zones, O(Z V log T) for the
// zone-over-terrain test, and the operator's.
#include "VOQCldFtrBaseBuild.h"
#include "VOQRegistrationKit.h"

class VOQTrnTerrainSurfaceFtrBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQTrnTerrainSurfaceFtrBuild)
 public:
  VOQTrnTerrainSurfaceFtrBuild();
  ~VOQTrnTerrainSurfaceFtrBuild() override;

  VOQBody* BuildBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
};
