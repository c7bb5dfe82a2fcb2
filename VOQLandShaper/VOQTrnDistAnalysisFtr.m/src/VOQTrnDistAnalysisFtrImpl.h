#pragma once
// The working zones of a distance analysis ("TrnDistAnalysis"): a data extension of the
// feature that keeps them in its "ListWorkingZone" attribute through a terrain attribute
// manager. The feature also answers the host's VOQICldDistAnalysis (sources, targets, ...),
// which AddWorkingZone reads to keep a feature from playing two roles.
//
// Creation: the attribute access of its own object; when there is one, a manager on it and
// the key of "ListWorkingZone" (a missing key is reported as an assertion, line 51 of
// VOQTrnDistAnalysisFtr.m/src/VOQTrnDistAnalysisFtrImpl). Without access there is neither
// manager nor key, and every operation answers E_FAIL.
//
// AddWorkingZone(zone): E_UNEXPECTED with an assertion report (line 85) when the feature is
// no VOQICldDistAnalysis; E_FAIL for a null zone, without manager, when the targets, the
// sources or the zones cannot be read, or when the zone is already a target, a source or a
// zone (tested in that order; nothing is written then). Otherwise the zone is appended and
// the status of writing the list is answered.
// RemoveWorkingZone(zone): E_FAIL for a null zone, without manager, when the list cannot be
// read or does not hold the zone; else the zone's first entry is removed and the write's
// status answered.
// SetWorkingZones(zones): the list replaces the zones as it is (no check); E_FAIL without
// manager.
// GetWorkingZones(zones): empties the output, then the zones viewed as VOQISpecObject;
// E_FAIL without manager.
#include <memory>

#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQITrnDistAnalysis.h"
#include "VOQRegistrationKit.h"

class VOQTrnFtrAttrManager;

class VOQTrnDistAnalysisFtrImpl : public VOQITrnDistAnalysis {
  VOQDeclareModuleClass(VOQTrnDistAnalysisFtrImpl)
 public:
  VOQTrnDistAnalysisFtrImpl();
  ~VOQTrnDistAnalysisFtrImpl() override;

  HRESULT AddWorkingZone(VOQISpecObject_var& zone) override;
  HRESULT RemoveWorkingZone(VOQISpecObject_var& zone) override;
  HRESULT SetWorkingZones(VOQListValVOQISpecObject_var& zones) override;
  HRESULT GetWorkingZones(VOQListValVOQISpecObject_var& zones) override;

 private:
  VOQISpecAttrAccess_var access_;
  std::unique_ptr<VOQTrnFtrAttrManager> manager_;
  VOQISpecAttrKey_var zonesKey_;
};
