// The working zones of a distance analysis.
//
// The zones live in the feature's "ListWorkingZone" attribute, a list of features that the
// document stores; the list is read and written whole through the terrain attribute manager
// (VOQTrnFtrAttrManager, the civil manager's key-based list accessors), never entry by
// entry, so that a failed write leaves the stored list as it was.
//
// Roles: a feature is a source, a target or a zone of one analysis, never two of these.
// AddWorkingZone refuses a feature that already plays another role, in the order targets,
// sources, zones; the build checks the roles again (a list may have been replaced whole by
// SetWorkingZones, or the sources and targets changed after the zones were added) and names
// the features at fault. Membership is the lists' own look-up: the same feature object.
//
// Diagnostics: the two reports below go to the host's assertion record with this file's
// module path and their line numbers, which the host's support tools look up.
#include "VOQTrnDistAnalysisFtrImpl.h"

#include "../../VOQCldFtrZLevelMap.m/src/VOQTrnFtrAttrManager.h"
#include "VOQAssert.h"
#include "VOQFeatureAttributes.h"
#include "VOQICldDistAnalysis.h"

VOQModuleClass(VOQTrnDistAnalysisFtrImpl, VOQITrnDistAnalysis, "TrnDistAnalysis", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnDistAnalysis, VOQTrnDistAnalysisFtrImpl)

namespace {
constexpr const char* kSource = "VOQTrnDistAnalysisFtr.m/src/VOQTrnDistAnalysisFtrImpl";
// The lines of the two reports, as the host's support tools know them.
constexpr int kNoZoneListLine = 51;
constexpr int kNoAnalysisLine = 85;
constexpr const char* kZonesName = "ListWorkingZone";

// True when the list holds the feature itself (not merely a feature of the same name).
bool Holds(const VOQListValVOQISpecObject_var& list, const VOQISpecObject_var& feature) {
  return list.Locate(feature) != 0;
}
}  // namespace

VOQTrnDistAnalysisFtrImpl::VOQTrnDistAnalysisFtrImpl() {
  // Without access the object stays usable and answers E_FAIL everywhere.
  access_ = VOQFeatureAttributes::AccessOf(this);
  if (!access_) return;
  // The manager keeps its own reference on the access.
  manager_ = std::make_unique<VOQTrnFtrAttrManager>(access_);
  // The key is looked up once: the attributes of a feature type do not change while the
  // feature lives. A null key makes every list access fail (the manager refuses it), which
  // is what a feature of a foreign catalog should get; the report tells the host's support
  // which type it was.
  zonesKey_ = VOQFeatureAttributes::Key(access_, kZonesName);
  if (!zonesKey_) {
    // The feature type declares no list of working zones: its catalog is not ours.
    __OmyAssertionFailed(kSource, kNoZoneListLine);
  }
}

VOQTrnDistAnalysisFtrImpl::~VOQTrnDistAnalysisFtrImpl() = default;

HRESULT VOQTrnDistAnalysisFtrImpl::RemoveWorkingZone(VOQISpecObject_var& zone) {
  if (!zone || !manager_) return E_FAIL;
  VOQListValVOQISpecObject_var zones;
  if (FAILED(manager_->GetSpecObjectList(zonesKey_, zones, IID_VOQISpecObject))) return E_FAIL;
  if (!zones.RemoveValue(zone)) return E_FAIL;
  return manager_->SetSpecObjectList(zonesKey_, zones);
}

HRESULT VOQTrnDistAnalysisFtrImpl::SetWorkingZones(VOQListValVOQISpecObject_var& zones) {
  if (!manager_) return E_FAIL;
  return manager_->SetSpecObjectList(zonesKey_, zones);
}

HRESULT VOQTrnDistAnalysisFtrImpl::GetWorkingZones(VOQListValVOQISpecObject_var& zones) {
  zones.RemoveAll();
  if (!manager_) return E_FAIL;
  return manager_->GetSpecObjectList(zonesKey_, zones, IID_VOQISpecObject);
}

// The role checks come before any write: a refused zone leaves the feature up to date.
HRESULT VOQTrnDistAnalysisFtrImpl::AddWorkingZone(VOQISpecObject_var& zone) {
  VOQICldDistAnalysis_var analysis(GetImpl());
  if (!analysis) {
    // Without the host's analysis the zone's roles cannot be checked.
    __OmyAssertionFailed(kSource, kNoAnalysisLine);
    return E_UNEXPECTED;
  }
  if (!zone || !manager_) return E_FAIL;
  VOQListValVOQISpecObject_var targets, sources, zones;
  if (FAILED(analysis->GetTargets(targets)) || Holds(targets, zone)) return E_FAIL;
  if (FAILED(analysis->GetSources(sources)) || Holds(sources, zone)) return E_FAIL;
  if (FAILED(manager_->GetSpecObjectList(zonesKey_, zones, IID_VOQISpecObject)) || Holds(zones, zone)) return E_FAIL;
  zones.Append(zone);
  return manager_->SetSpecObjectList(zonesKey_, zones);
}
