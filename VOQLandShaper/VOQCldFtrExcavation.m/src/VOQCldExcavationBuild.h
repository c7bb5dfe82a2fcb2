#pragma once
// The build of the excavation feature: reduces the terrain cloud to a single point set and
// digs the feature's curve into it (VOQCldTopExcavationOper with the feature's height, slope,
// tolerance and evaluation mode); the operator's result is the build's.
//
// BuildCldBody(factory, topData, message) (the topological data is not used):
// - No body, message unchanged: no factory or protected factory, a feature without
//   VOQICldExcavation, an input that cannot be read (cloud, curve, height, slope, tolerance,
//   evaluation mode, in this order), a cloud without cloud body, the operator not allocated,
//   or no result from the operator.
// - No body, message of error code 13 (ComputationFailed): the cloud's point cells
//   (VOQCldScanServices::InitPoints) do not come down to exactly one point set, either as
//   they are or once chained end to end within the resolution of the cloud's factory
//   (PointsReorg). A cloud of one set is excavated itself; cells that chain into one set are
//   excavated as a new body of points made from it, which the build removes from the factory
//   once the operator has run.
#include "VOQCldFtrBaseBuild.h"
#include "VOQRegistrationKit.h"

class VOQCldExcavationBuild : public VOQCldFtrBaseBuild {
  VOQDeclareModuleClass(VOQCldExcavationBuild)
 public:
  VOQCldExcavationBuild();
  ~VOQCldExcavationBuild() override;

  VOQCldBody* BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData, VOQUnicodeString& message) override;
};
