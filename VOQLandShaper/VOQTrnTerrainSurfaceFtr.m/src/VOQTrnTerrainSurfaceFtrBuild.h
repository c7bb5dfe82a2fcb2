#pragma once
// The build of the terrain-surface feature: VOQIBuild as a BOA code extension of
// "TrnSurface", on the cloud-feature layer's build sequence (command
// "VOQTrnTerrainSurfaceUICmd", with report).
//
// BuildBody(factory, topData, message) answers a new polyhedral terrain body in `factory`
// (VOQSttTerrainSurface), or null with the reason in `message` (catalog
// "VOQTrnTerrainSurfaceFtr" or a common message; unchanged where said). In order:
//   1. null factory or topological data, or a feature without VOQITrnTerrainSurface: null.
//   2. Meshes: each terrain (null entries skipped) must pass VOQCldGenServices::CheckMesh
//      (codes 0 and 2): 3 "MeshNMFEdges", 4 "MeshNMFVertices", 5 "MeshConnectedZones", other
//      codes the common message 13; its triangle-mesh cells (VOQCldPolygon::TypeCode) are gathered. No
//      cell at all: the common message 2. An unreadable terrain list: null, unchanged.
//   3. Tolerance, mapping mode, required accuracy (not used), surface detail (1000 without
//      parameter; outside 10 to 5000 refused) and OutsideWZStatus: a failed read refuses,
//      message unchanged.
//   4. Working zones (when there are any): the closed body of each zone, made zone by zone so
//      that a zone without closed domain gives a null body at its own place and the bodies
//      and tolerances handed on stay paired (the operator skips the null body with its
//      tolerance); a failure to make them refuses, unchanged. Two zone bodies whose
//      intersection (VOQZEKCreateDynBoolean, type 2) has a result: "IntersectingWorkingZone".
//      A zone body that holds no mesh vertex (VOQCivilTopoServices::PointInBody answers
//      inside (2) or undetermined (0xFFFF)): "IntersectionWorkingZoneTerrain".
//   5. The trace line "ipTopData -> GetSoftwareConfiguration() : ZEKLevel : <level>".
//   6. Survey points of each cell (VOQTrnFeatureServices::GetNumSurveyPoints), weighted with
//      the resolution length of the factory's tolerance object; more than 500 in one cell:
//      "TooManySurveyPoints".
//   7. The operator, with a progress object connected to the feature's VOQIInterrupt when it
//      has one, surface detail 100 in test mode (IsUVTModeAuthorized), the vertical
//      direction when the mapping mode is 1, the zones outside forced as OutsideWZStatus. A
//      VOQError of the operator or of the intersection test: its text as message and null.
//   8. The closed bodies made for the zones leave the factory (on every path, an error that the
//      traps let pass included: nothing of the build is left behind); the trace line
//      "VOQPGMTopoDebug::GetCompletedLevel : ZEKLevel : <level>" is written.
// Cost: that of the mesh checks, O(Z^2) intersection tests for Z zones, O(Z V log T) for the
// zone-over-terrain test, and the operator's.
#include "VOQBody.h"
#include "VOQCldCell.h"
#include "VOQCldFtrBaseBuild.h"
#include "VOQGeometry.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQList.h"
#include "VOQRegistrationKit.h"

class VOQTrnTerrainSurfaceFtrBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQTrnTerrainSurfaceFtrBuild) public : VOQTrnTerrainSurfaceFtrBuild();
  ~VOQTrnTerrainSurfaceFtrBuild() override;

  VOQBody* BuildBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;

 private:
  // What the phases of BuildBody read and hand on.
  struct Inputs {
    VOQListPtrVOQCldCell cells;
    double tolerance = 0.0, accuracy = 0.0;
    int mappingMode = 0, detail = 1000;
    unsigned char outside = 0;
    VOQListPtrVOQBody zoneBodies;  // paired with zoneTolerances, null where a zone has no body
    VOQRawColldouble zoneTolerances;
    VOQListPtrVOQGeometry made;  // the closed bodies made for the zones
  };
  // Steps 2 to 4; false when refused.
  bool ReadInputs(VOQGeoFactory* factory, VOQTopData* topData, VOQITrnTerrainSurface* surface, Inputs& in,
                  VOQUnicodeString& message);
  bool ReadMeshes(VOQITrnTerrainSurface* surface, Inputs& in, VOQUnicodeString& message);
  bool ReadZones(VOQGeoFactory* factory, VOQTopData* topData, VOQITrnTerrainSurface* surface, Inputs& in,
                 VOQUnicodeString& message);
  // Steps 6 and 7.
  VOQBody* MakeSurface(VOQGeoFactory* factory, VOQTopData* topData, const Inputs& in, VOQUnicodeString& message);
};
