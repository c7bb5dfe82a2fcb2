/*
 * Builds the result body of a distance analysis feature and refreshes its display afterwards.
 * BuildCldBody reads the working zones, makes a point filter when there are some, and hands both
 * to Measure, which checks the inputs, sets up the operator, computes, and stores the result
 * record and tessellation on the feature. Measure reports a failure through an Outcome instead of
 * a message, and BuildCldBody turns that into text. EndOfBuild then resets two colour map switches
 * and updates the visualization.
 */
#include "VOQTrnDistAnalysisFtrBuild.h"

#include <memory>

#include "VOQCldDistServices.h"
#include "VOQCldGenServices.h"
#include "VOQCldTopDistAnalysisOper.h"
#include "VOQICldColorMap.h"
#include "VOQICldFactory.h"
#include "VOQICldDistAnalysis.h"
#include "VOQIGSMDirection.h"
#include "VOQITrnDistAnalysis.h"
#include "VOQMsgCatalog.h"
#include "VOQTrnDistPointFilter.h"
#include "VOQTrnFeatureServices.h"

VOQModuleClass(VOQTrnDistAnalysisFtrBuild, VOQIBuild, "TrnDistAnalysis", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIBuild, VOQTrnDistAnalysisFtrBuild)

namespace {

// Numbered messages of "VOQCldDistAnalysisCmd", one per way the build can fail.
enum Code : int {
  // The values are passed to BuildMessage as message numbers, so they must stay in step with the
  // catalog.
  NoFailure = 0,
  TargetsUnreadable = 1,
  SourcesUnreadable = 2,
  InvalidDirection = 3,
  TargetsUnusable = 4,
  SourcesUnusable = 5,
  ComputationFailed = 6,
  ComputationFailedInZones = 7,
  RoleConflict = 8,
};

// How the steps ended: a numbered message, the common message, the message of zones without
// closed domain, or success.
struct Outcome {
  // Measure sets one kind of failure and returns null at once. The default values mean success, in
  // which case BuildCldBody leaves the message untouched.
  int code = NoFailure;
  bool common = false;
  VOQListValVOQISpecObject_var named;  // the features the message names
  bool openZones = false;
};

// Every operator step, with the operator as a local so that it is gone before the filter.
VOQCldBody* Measure(const VOQISpecObject_var& feature, const VOQICldDistAnalysis_var& analysis,
                    const VOQListValVOQISpecObject_var& zones, VOQTrnDistPointFilter* filter, Outcome& outcome) {
  // Sources are read first, so when both lists are unreadable the sources are the ones reported.
  VOQListValVOQISpecObject_var sources, targets;
  if (FAILED(analysis->GetSources(sources))) {
    outcome.code = SourcesUnreadable;
    return nullptr;
  }
  if (FAILED(analysis->GetTargets(targets))) {
    outcome.code = TargetsUnreadable;
    return nullptr;
  }
  // A feature may play only one role: source, target or working zone. The joined test names a
  // target once even if it is both a source and a zone, and the loop over the sources adds those
  // that are also zones.
  for (const VOQISpecObject_var& target : targets)
    if (sources.Locate(target) || zones.Locate(target)) outcome.named.Append(target);
  for (const VOQISpecObject_var& source : sources)
    if (zones.Locate(source)) outcome.named.Append(source);
  if (outcome.named.Size() > 0) {
    outcome.code = RoleConflict;
    return nullptr;
  }
  // A filter exists only when there are zones. All zones are checked before returning, so that the
  // message can name every one without a closed domain rather than just the first.
  if (filter) {
    for (const VOQISpecObject_var& zone : zones)
      if (zone && VOQTrnFeatureServices::NbClosedDomainInSpec(zone) < 1) outcome.named.Append(zone);
    if (outcome.named.Size() > 0) {
      outcome.openZones = true;
      return nullptr;
    }
  }

  int normal = 1;
  if (FAILED(analysis->GetNormal(normal))) {
    outcome.common = true;
    return nullptr;
  }
  double x = 0.0, y = 0.0, z = 0.0;
  // Only a normal switch of 0 needs a direction feature; for other values x, y and z stay 0 and
  // are never given to the operator.
  if (normal == 0) {
    VOQISpecObject_var directionFeature;
    if (FAILED(analysis->GetDirection(directionFeature))) {
      outcome.common = true;
      return nullptr;
    }
    VOQIGSMDirection_var direction(directionFeature);
    if (direction) {
      // The read result is kept and validity is tested first, so an invalid direction gets its own
      // message even if reading its components failed too.
      const HRESULT read = direction->GetComponents(x, y, z);
      if (!direction->IsValid()) {
        outcome.code = InvalidDirection;
        return nullptr;
      }
      if (FAILED(read)) {
        outcome.common = true;
        return nullptr;
      }
    }
  }

  VOQCldTopDistAnalysisOper oper;
  // The operator gets a plain pointer, null when there are no zones; BuildCldBody keeps ownership
  // and the filter outlives the operator.
  oper.SetClassifier(filter);
  double accuracy = 0.1, sampling = -1.0, threshold = -1.0;
  int onlyOrtho = 1, absolute = 0;
  // The locals hold starting values for the call to overwrite. They reach the operator before the
  // result is checked, but a failure still returns before Compute.
  const HRESULT parameters = analysis->GetParameters(accuracy, sampling, onlyOrtho, absolute, threshold);
  oper.SetAccuracy(accuracy);
  oper.SetSampling(sampling);
  oper.SetThreshold(threshold);
  oper.SetOnlyOrtho(onlyOrtho);
  oper.SetAbsolute(absolute);
  if (FAILED(parameters)) {
    outcome.common = true;
    return nullptr;
  }
  double step = -1.0;
  const HRESULT stepRead = analysis->GetStep(step);
  oper.SetStep(step);
  if (FAILED(stepRead)) {
    outcome.common = true;
    return nullptr;
  }
  int resultType = 0;
  if (FAILED(analysis->GetResultTypeSwitch(resultType))) {
    outcome.common = true;
    return nullptr;
  }
  // Type 2 adds the deviation vectors to the result.
  if (resultType) oper.SetType(2);
  // The direction accompanies the switch only for normal 0, matching the read above.
  oper.SetNormal(normal);
  if (normal == 0) oper.SetDirection(x, y, z);

  VOQListPtrVOQGeometry sourceGeometry, targetGeometry;
  // The operator is given the sources only if their geometry could be extracted; either failure
  // yields the same message. The targets follow the same pattern.
  if (FAILED(VOQCldDistServices::GetGeomListFromSpecList(sources, sourceGeometry, 0)) ||
      FAILED(oper.SetListSources(sourceGeometry))) {
    outcome.code = SourcesUnusable;
    return nullptr;
  }
  if (FAILED(VOQCldDistServices::GetGeomListFromSpecList(targets, targetGeometry, 1)) ||
      FAILED(oper.SetListTargets(targetGeometry))) {
    outcome.code = TargetsUnusable;
    return nullptr;
  }
  // The same failure has two messages, chosen by whether zones restricted the computation.
  if (FAILED(oper.Compute())) {
    outcome.code = filter ? ComputationFailedInZones : ComputationFailed;
    return nullptr;
  }

  // The record goes to the analysis feature, while the body is returned to become the build's
  // result.
  VOQCldDistAnalysisRes record;
  VOQCldBody* body = oper.GetResult(record);
  analysis->SetResult(record);

  VOQListPtrVOQGeometry tessel;
  oper.GetTessel(tessel);
  VOQListValVOQISpecObject_var tesselFeatures;
  if (tessel.Size() > 0) {
    VOQICldFactory_var cloudFactory;
    cloudFactory.Attach(VOQCldGenServices::GetCldFactory(feature));
    if (cloudFactory) {
      for (VOQGeometry* geometry : tessel) {
        // Only cloud bodies (geometric type 0x0D100003) can be held by a cloud feature.
        if (!geometry || !geometry->IsOfLateType("VOQCldBody")) continue;
        VOQISpecObject_var held = cloudFactory->CreateDatumFeature(static_cast<VOQCldBody*>(geometry));
        if (held) tesselFeatures.Append(held);
      }
    }
  }
  // Also called with an empty list, when the operator gave no tessellation, no cloud factory was
  // found or no geometry qualified.
  analysis->SetTessel(tesselFeatures);
  return body;
}

// Joins the interactive names with commas: features A, B and C give "A, B, C", and an empty list
// gives an empty string. The list is indexed from 1.
VOQUnicodeString JoinedNames(const VOQListValVOQISpecObject_var& features) {
  VOQUnicodeString names;
  for (int i = 1; i <= features.Size(); ++i) {
    VOQUnicodeString name;
    VOQCldGenServices::GetCldInteractiveName(features[i], name);
    names = i == 1 ? name : names + ", " + name;
  }
  return names;
}

}  // namespace

VOQTrnDistAnalysisFtrBuild::VOQTrnDistAnalysisFtrBuild() : VOQCldFtrBaseBuild("VOQCldDistAnalysisCmd", true) {}

VOQTrnDistAnalysisFtrBuild::~VOQTrnDistAnalysisFtrBuild() = default;

// Returns null without a message when the feature lacks either analysis interface. Otherwise the
// outcome of Measure decides the message, and its body is returned as it is.
VOQCldBody* VOQTrnDistAnalysisFtrBuild::BuildCldBody(VOQGeoFactory* factory, VOQTopData* topData,
                                                     VOQUnicodeString& message) {
  VOQISpecObject_var feature = GetFeature();
  VOQICldDistAnalysis_var analysis(feature);
  VOQITrnDistAnalysis_var terrain(feature);
  if (!analysis || !terrain) return nullptr;

  VOQListValVOQISpecObject_var zones;
  std::unique_ptr<VOQTrnDistPointFilter> filter;
  // Zones that cannot be read are treated like an empty list: no filter is made and the
  // computation is unrestricted.
  if (SUCCEEDED(terrain->GetWorkingZones(zones)) && zones.Size() > 0) {
    filter = std::make_unique<VOQTrnDistPointFilter>(factory, topData);
    filter->AddWorkingZones(zones);
  }

  Outcome outcome;
  VOQCldBody* body = Measure(feature, analysis, zones, filter.get(), outcome);
  // Tested apart from the other codes because its message takes the conflicting features' names as
  // a parameter.
  if (outcome.code == RoleConflict) {
    const VOQUnicodeString names = JoinedNames(outcome.named);
    message = BuildMessage(RoleConflict, &names, 1);
  } else if (outcome.code != NoFailure) {
    message = BuildMessage(outcome.code);
  } else if (outcome.openZones) {
    const VOQUnicodeString names = JoinedNames(outcome.named);
    // Looked up in this feature's own catalog, not the one named in the constructor; the last
    // argument is the English text with the names already inserted.
    message = VOQMsgCatalog::BuildMessage(
        "VOQTrnDistAnalysisFtr", "ZoneWithoutClosedDomain", &names, 1,
        "These working zones have no closed domain, so no point can lie inside them: " + names +
            ". Close them, or remove them from the working zones.");
  } else if (outcome.common) {
    message = BuildCommonMessage(VOQCldResErrorEnums::InvalidFeature);
  }
  // The filter goes last: its destructor removes the closed bodies made for the zones.
  filter.reset();
  return body;
}

// Answers S_OK whatever the calls return. Without a colour map the switches are skipped, but both
// display updates still run, after the switches are reset.
HRESULT VOQTrnDistAnalysisFtrBuild::EndOfBuild() {
  VOQICldDistAnalysis_var analysis(GetFeature());
  if (analysis) {
    VOQISpecObject_var mapFeature;
    analysis->GetColorMap(mapFeature);
    VOQICldColorMap_var map(mapFeature);
    if (map) {
      // The two switches that the terrain services' level update turns on.
      map->SetLevelEdit(0);
      map->SetImposedLevels(0);
    }
  }
  VOQCldDistServices::UpdateDistAnalysisVisu(analysis, 0);
  VOQCldDistServices::UpdateColorMapVisu(analysis, 1, 1);
  return S_OK;
}
