#pragma once
// The build of the Z-level map (VOQIBuild on "VOQCldZLevelMap"): reads every setting of the
// feature through VOQICldZLevelMap, runs the contour operator (VOQCldTopZLevelMapOper) once on
// the feature's levels and inputs, writes the operator's levels, spot points and labels back
// into the feature and answers the operator's body, whose scans are the level curves. Its
// diagnostics come from catalog "VOQCldFtrZLevelMap".
//
// BuildCldBody(factory, topData, message): the body (the caller owns it) or null.
// - The feature does not answer VOQICldZLevelMap: the common message of error code 1.
// - GetLevels gives no major and no minor altitude: message 3 (whatever its status).
// - GetLevels fails otherwise, or the sag, label spacing, colour (major 255, 255, 128 and
//   minor 0, 128, 255 until read), inputs, geometry or grid-step reads fail: null, the
//   message untouched. The other settings keep their defaults when their read fails.
// - The operator reports a failure: the spec message of its no-scan flag (message 1 when no
//   level cut the inputs) and its computation-failed flag (error code 1), nothing written.
// - Success: "LevelType", "Level", "MajorScansCount", "MinorScansCount", "LevelFilter" (the
//   lowest level; the largest double when there is none), "PeaksLocation" and "PeaksType"
//   (x, y, z relative to the origin's altitude; 1 summit, 2 depression, 3 pass, 4 grid
//   spot height), "AnnotAnchorX", "AnnotAnchorY", "AnnotAngle" (degrees) and "AnnotLevel"
//   (1-based index in "Level", -1 for none) are written; the message is untouched.
// The operator is made and deleted within the call on every path; the factory keeps no body
// of the operator's but the one answered.
// EndOfBuild: redraws the feature when it answers VOQICldZLevelMap; S_OK always.
#include "VOQCldFtrBaseBuild.h"
#include "VOQRegistrationKit.h"

class VOQCldFtrZLevelMapBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQCldFtrZLevelMapBuild)
 public:
  VOQCldFtrZLevelMapBuild();
  ~VOQCldFtrZLevelMapBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
  HRESULT EndOfBuild() override;
};
