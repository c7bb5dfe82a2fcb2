/*
 * Builds the excavated cloud body from the inputs stored on the feature. The inputs are read
 * first, then the cloud is brought down to one point set, and the excavation operator digs the
 * curve into the body that holds it. Two scope guards clean up the temporary sets and the
 * temporary body on every return after their declaration.
 */
#include "VOQCldExcavationBuild.h"

#include <memory>
#include <new>

#include "VOQCldGenServices.h"
#include "VOQCldScanServices.h"
#include "VOQCldTolerance.h"
#include "VOQCldTopExcavationOper.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQICldExcavation.h"
#include "VOQScopeGuard.h"

VOQModuleClass(VOQCldExcavationBuild, VOQIBuild, "CldExcavation", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQCldExcavationBuild)

VOQCldExcavationBuild::VOQCldExcavationBuild() : VOQCldFtrBaseBuild("VOQCldExcavationCmd", true) {}

VOQCldExcavationBuild::~VOQCldExcavationBuild() = default;

VOQCldBody* VOQCldExcavationBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData*, VOQUnicodeString& message) {
  VOQGeoFactoryProtected* protectedFactory = VOQGeoFactoryProtected::GetFactoryProtectedInterface(factory);
  VOQICldExcavation_var excavation = GetFeature();
  if (!factory || !protectedFactory || !excavation) return nullptr;

  VOQISpecObject_var cloud, curve;
  double height = 0.0, slope = 0.0, tolerance = 0.0;
  int mode = 0;
  if (FAILED(excavation->GetCloud(cloud)) || FAILED(excavation->GetCurve(curve)) ||
      FAILED(excavation->GetHeight(height)) || FAILED(excavation->GetSlope(slope)) ||
      FAILED(excavation->GetTolerance(tolerance)) || FAILED(excavation->GetEvaluationMode(mode)))
    return nullptr;

  // Only the cloud body is required here; a null curve body is passed on to the operator.
  VOQCldBody* cloudBody = VOQCldGenServices::GetCldBody(cloud);
  VOQBody* curveBody = VOQCldGenServices::GetBody(curve);
  if (!cloudBody) return nullptr;

  // The point sets of the curve are ours to delete, on every path.
  VOQListPtrVOQMathSetOfPointsND sets;
  // The list is captured by reference because it is filled and regrouped after this guard is set.
  VOQScopeGuard deleteSets([&sets] {
    for (VOQMathSetOfPointsND* set : sets) delete set;
  });
  int nbSets = 0;
  VOQCldBody* toExcavate = nullptr;
  VOQCldBody* madeFromSets = nullptr;
  if (VOQCldScanServices::InitPoints(cloudBody, sets, 0)) {
    if (sets.Size() > 1) {
      VOQRawCollint reorg;
      // The sets are chained in place, so the size is tested again afterwards: three sets that
      // join into one go on, three that leave two end in the error below.
      VOQCldScanServices::PointsReorg(sets, reorg, VOQCldTolerance::ResolutionG0(cloudBody->GetFactory()));
      if (sets.Size() == 1) toExcavate = madeFromSets = VOQCldScanServices::CreateCldBodyFromSet(protectedFactory, sets, 0, 0);
    } else if (sets.Size() == 1) {
      toExcavate = cloudBody;
    }
    nbSets = sets.Size();
  }
  // The body made from the chained sets is only the operator's input: it goes on every path.
  VOQScopeGuard removeMadeFromSets([madeFromSets] {
    if (madeFromSets && madeFromSets->GetFactory()) madeFromSets->GetFactory()->Remove(madeFromSets);
  });
  if (nbSets != 1) {
    message = BuildCommonMessage(VOQCldResErrorEnums::ComputationFailed);
    return nullptr;
  }

  std::unique_ptr<VOQCldTopExcavationOper> oper(new (std::nothrow) VOQCldTopExcavationOper(factory));
  if (!oper) return nullptr;
  oper->SetParam(height, slope, tolerance, mode);
  // The result is computed before the guards run, so the temporary body is still in the factory
  // while the operator reads it.
  return oper->Run(toExcavate, curveBody);
}
