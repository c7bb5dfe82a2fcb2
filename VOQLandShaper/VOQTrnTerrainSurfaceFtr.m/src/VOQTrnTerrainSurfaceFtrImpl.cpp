/*
 * Gives typed access to the inputs of the terrain-surface feature, using attribute keys looked up
 * once at construction. Tolerance and surface detail live in parameter objects, so their values
 * are reached by fetching the parameter first; modes and flags are plain attributes. Each working
 * zone is an entry of a list, reached through Zones(), that pairs the zone ("Element") with its
 * own tolerance parameter ("ValueParm"). The deviation analysis is made on request from the
 * tolerances and zones that the other getters return.
 */
#include "VOQTrnTerrainSurfaceFtrImpl.h"

#include <algorithm>
#include <vector>

#include "VOQCivilFeatureServices.h"
#include "VOQCivilFtrAttrManager.h"
#include "VOQCldFeatAttrManager.h"
#include "VOQCldGenServices.h"
#include "VOQCldTerrainInitValue.h"
#include "VOQCldToleranceInitValue.h"
#include "VOQFeatureAttributes.h"
#include "VOQFeatureElementList.h"
#include "VOQIGSMAttributes.h"
#include "VOQIParmAsStored.h"
#include "VOQITrnDistAnalysis.h"
#include "VOQITrnFactory.h"
#include "VOQIZvrParmFactory.h"
#include "VOQMsgCatalog.h"
#include "VOQTrnFeatureServices.h"

VOQModuleClass(VOQTrnTerrainSurfaceFtrImpl, VOQITrnTerrainSurface, "TrnSurface", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQITrnTerrainSurface, VOQTrnTerrainSurfaceFtrImpl)
VOQRegisterTIE(VOQICldAppContext, VOQTrnTerrainSurfaceFtrImpl)

namespace {
const VOQUnicodeString kNoParmName;
// Used when the attribute can be read but holds no parameter; it lies within the 10 to 5000 that
// the build accepts.
constexpr int kDefaultSurfaceDetail = 1000;

// The stored value of a parameter, or null when it has none.
VOQIParmAsStored_var Stored(const VOQIZvrParm_var& parm) { return parm ? VOQIParmAsStored_var(parm) : nullptr; }
}  // namespace

VOQTrnTerrainSurfaceFtrImpl::VOQTrnTerrainSurfaceFtrImpl() {
  access_ = VOQFeatureAttributes::AccessOf(this);
  // A constructor has no result to report with, so missing access just ends the setup and no key
  // is looked up.
  if (!access_) return;
  terrainKey_ = VOQFeatureAttributes::Key(access_, "Terrain");
  toleranceParmKey_ = VOQFeatureAttributes::Key(access_, "ToleranceParm");
  surfaceDetailParmKey_ = VOQFeatureAttributes::Key(access_, "SurfaceDetailParm");
  workingZoneKey_ = VOQFeatureAttributes::Key(access_, "WorkingZone");
  mappingModeKey_ = VOQFeatureAttributes::Key(access_, "MappingMode");
  outsideWZStatusKey_ = VOQFeatureAttributes::Key(access_, "OutsideWZStatus");
  requiredAccuracyKey_ = VOQFeatureAttributes::Key(access_, "RequiredAccuracy");
  deviationAnalysisKey_ = VOQFeatureAttributes::Key(access_, "DeviationAnalysis");
  appContextKey_ = VOQFeatureAttributes::Key(access_, "AppContext");
}

VOQTrnTerrainSurfaceFtrImpl::~VOQTrnTerrainSurfaceFtrImpl() = default;

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetTerrains(const VOQListValVOQISpecObject_var& terrains) {
  return VOQCivilFtrAttrManager::SetSpecObjectList(access_, terrainKey_, terrains);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetTerrains(VOQListValVOQISpecObject_var& terrains) {
  // Emptied first, so that terrains of an earlier call cannot remain in the caller's list, even
  // when the read fails.
  terrains.RemoveAll();
  return VOQCivilFtrAttrManager::GetSpecObjectList(access_, terrainKey_, terrains, VOQISpecObject::ClassId());
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetToleranceParm(const VOQIZvrParm_var& parm) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, toleranceParmKey_, VOQISpecObject_var(parm));
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetTolerance(double tolerance) {
  VOQIZvrParm_var parm;
  // The result needs no check: without a parameter Stored answers null, and the call ends in
  // E_FAIL.
  GetToleranceParm(parm);
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return E_FAIL;
  // Only the value of the parameter changes; the attribute goes on referring to the same parameter
  // object.
  return stored->ValuateInModelUnits(tolerance);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetToleranceParm(VOQIZvrParm_var& parm) {
  VOQISpecObject_var value;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, toleranceParmKey_, value);
  parm = value;
  // The read can succeed and still yield no parameter; E_FAIL then takes the place of its success
  // code.
  return parm ? hr : E_FAIL;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetTolerance(double& tolerance) {
  VOQIZvrParm_var parm;
  GetToleranceParm(parm);
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return E_FAIL;
  tolerance = stored->ValueStored();
  return S_OK;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetSurfaceDetailParm(const VOQIZvrParm_var& parm) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, surfaceDetailParmKey_, VOQISpecObject_var(parm));
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetSurfaceDetail(int detail) {
  VOQIZvrParm_var parm;
  // Setting needs an existing parameter, as the default of GetSurfaceDetail is never stored. The
  // range is not checked here but when the feature is built.
  if (FAILED(GetSurfaceDetailParm(parm)) || !parm) return E_FAIL;
  return parm->Valuate(detail);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetSurfaceDetailParm(VOQIZvrParm_var& parm) {
  VOQISpecObject_var value;
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, surfaceDetailParmKey_, value);
  parm = value;
  return parm ? hr : E_FAIL;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetSurfaceDetail(int& detail) {
  VOQISpecObject_var value;
  // Reads the attribute itself instead of calling GetSurfaceDetailParm, which answers E_FAIL for a
  // missing parameter. Here a readable attribute without one must succeed with 1000, and only a
  // failed read is an error.
  const HRESULT hr = VOQCivilFtrAttrManager::GetSpecObject(access_, surfaceDetailParmKey_, value);
  if (FAILED(hr)) return E_FAIL;
  VOQIZvrParm_var parm(value);
  detail = parm ? parm->IntegerValue() : kDefaultSurfaceDetail;
  return S_OK;
}

// Makes the entry, gives it a tolerance parameter and appends it to the list last, so a failure to
// make the entry leaves the list as it was.
HRESULT VOQTrnTerrainSurfaceFtrImpl::AddWorkingZone(const VOQISpecObject_var& zone) {
  if (!zone) return E_FAIL;
  VOQISpecObject_var self(GetImpl());
  // No sub-feature to hold the zone: nothing was added, and the caller must know it.
  VOQISpecObject_var element = VOQFeatureElementList::MakeEntry(self, "TrnElementWithValue", zone);
  if (!element) return E_FAIL;
  VOQIZvrParmFactory_var parmFactory(self->GetFeatContainer());
  // Without a parameter factory the entry is still appended, but it has no tolerance, and
  // GetWorkingZones passes over such entries.
  if (parmFactory) {
    // The zeros stand for whatever InitTerrainSurface does not set. The count 4 passed to
    // CreateZvrLengthWithManip must follow the size of this array.
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    VOQCldTerrainInitValue::InitTerrainSurface(self, values);
    VOQUnicodeString name;
    VOQCldGenServices::GetCldInteractiveName(zone, name);
    // The zone's name ends the title, which tells the tolerance parameters of several zones apart.
    const VOQUnicodeString title =
        VOQMsgCatalog::BuildMessage("VOQTrnTerrainSurfaceUICmd", "ToleranceParmTitle") + name;
    VOQIZvrParm_var parm = VOQCldToleranceInitValue::CreateZvrLengthWithManip(parmFactory, title, values, 4, 0);
    VOQISpecAttrAccess_var elementAccess(element);
    if (parm)
      VOQCivilFtrAttrManager::AddSpecObjectInList(elementAccess.get(), VOQString("ValueParm"), VOQISpecObject_var(parm),
                                                  0);
  }
  return Zones().Append(element);
}

// The common way from an entry index to its tolerance parameter, used by the three tolerance
// methods that take an index. An index failure keeps its own code, and a missing parameter gives
// E_FAIL. The caller's parm is assigned only on success.
HRESULT VOQTrnTerrainSurfaceFtrImpl::EntryToleranceParm(int index, VOQIZvrParm_var& parm) {
  VOQISpecAttrAccess_var access;
  const HRESULT hr = Zones().EntryAccess(index, access);
  if (FAILED(hr)) return hr;
  VOQISpecObject_var value;
  VOQCivilFtrAttrManager::GetSpecObject(access.get(), VOQString("ValueParm"), value);
  VOQIZvrParm_var found(value);
  if (!found) return E_FAIL;
  parm = found;
  return S_OK;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetWorkingZoneIndex(const VOQISpecObject_var& zone, int& index) {
  return Zones().IndexOf(zone, index);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetWorkingZoneElement(VOQISpecObject_var& element, int index) {
  return Zones().Element(index, element);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::RemoveWorkingZone(int index) { return Zones().Remove(index); }

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetNbWorkingZones(int& count) { return Zones().Count(count); }

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetWorkingZones(VOQListValVOQISpecObject_var& zones,
                                                     VOQRawColldouble& tolerances) {
  // Results are added to what the caller's lists already hold, so both lists should come in empty,
  // as they do in the build and in CreateDeviationAnalysis.
  VOQListValVOQISpecObject_var entries;
  const HRESULT hr = Zones().Read(entries);
  if (FAILED(hr)) return hr;
  for (int k = 1; k <= entries.Size(); ++k) {
    VOQISpecAttrAccess_var access(entries[k]);
    if (!access) continue;
    VOQISpecObject_var element, value;
    VOQCivilFtrAttrManager::GetSpecObject(access.get(), VOQString("Element"), element);
    if (!element) continue;
    VOQCivilFtrAttrManager::GetSpecObject(access.get(), VOQString("ValueParm"), value);
    VOQIParmAsStored_var stored(value);
    if (!stored) continue;
    // Zone and tolerance are appended together or not at all, which keeps the lists paired for the
    // build. Skipped entries shift the positions: if the second of three entries has no tolerance,
    // the third comes out at position 2. A position here is therefore not an index for the methods
    // that take one.
    zones.Append(element);
    tolerances.Append(stored->ValueStored());
  }
  return hr;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetWorkingZoneTolerance(double& tolerance, int index) {
  VOQIZvrParm_var parm;
  if (const HRESULT hr = EntryToleranceParm(index, parm); FAILED(hr)) return hr;
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return E_FAIL;
  tolerance = stored->ValueStored();
  return S_OK;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetWorkingZoneToleranceParm(VOQIZvrParm_var& parm, int index) {
  return EntryToleranceParm(index, parm);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetWorkingZoneTolerance(double tolerance, int index) {
  VOQIZvrParm_var parm;
  if (const HRESULT hr = EntryToleranceParm(index, parm); FAILED(hr)) return hr;
  VOQIParmAsStored_var stored = Stored(parm);
  if (!stored) return E_FAIL;
  return stored->ValuateInModelUnits(tolerance);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetMappingMode(int mode) {
  return VOQCldFeatAttrManager::SetInteger(access_, mappingModeKey_, kNoParmName, mode);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetMappingMode(int& mode) {
  const HRESULT hr = VOQCldFeatAttrManager::GetInteger(access_, mappingModeKey_, mode);
  // The mode is 0 after a failed read, but the failure code still goes back, and the build refuses
  // on it.
  if (FAILED(hr)) mode = 0;
  return hr;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetOutsideWZStatus(const unsigned char& status) {
  // Any non-zero status is stored as true, so 1 and 255 are the same.
  return VOQCldFeatAttrManager::SetBoolean(access_, outsideWZStatusKey_, kNoParmName, status != 0);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetOutsideWZStatus(unsigned char& status) {
  // No default is put in here, so callers start with a value of their own, as
  // CreateDeviationAnalysis does with 0.
  return VOQCldFeatAttrManager::GetBoolean(access_, outsideWZStatusKey_, status);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetRequiredAccuracy(double accuracy) {
  return VOQCldFeatAttrManager::SetDouble(access_, requiredAccuracyKey_, kNoParmName, accuracy);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetRequiredAccuracy(double& accuracy) {
  return VOQCldFeatAttrManager::GetDouble(access_, requiredAccuracyKey_, accuracy);
}

// Makes the analysis once. A later call finds the stored one and leaves it as it is, so tolerances
// or zones changed since then do not reach it from here.
HRESULT VOQTrnTerrainSurfaceFtrImpl::CreateDeviationAnalysis() {
  VOQICldDistAnalysis_var existing;
  const HRESULT read = GetDeviationAnalysis(existing);
  if (existing) return read;

  VOQISpecObject_var self(GetImpl());
  VOQITrnDistAnalysis_var made;
  VOQITrnFactory_var factory;
  factory.Attach(VOQTrnFeatureServices::GetTrnFactory(self));
  if (factory) made = factory->CreateDistAnalysis();
  VOQICldDistAnalysis_var analysis(made);
  if (made && analysis) {
    // Holds only if GetTolerance fails, since that leaves its argument untouched.
    double tolerance = 1.0;
    GetTolerance(tolerance);
    VOQListValVOQISpecObject_var zones;
    VOQRawColldouble tolerances;
    GetWorkingZones(zones, tolerances);
    unsigned char outside = 0;
    GetOutsideWZStatus(outside);

    // Finds the smallest tolerance that applies. With zones, the general tolerance takes part only
    // when outside is set: a general 12 with zones of 20 and 30 gives 12 with outside set and 20
    // without.
    double smallest = tolerance;
    if (tolerances.Size() > 0) {
      std::vector<double> values(tolerances.begin(), tolerances.end());
      if (outside) values.push_back(tolerance);
      std::sort(values.begin(), values.end());
      values.erase(std::unique(values.begin(), values.end()), values.end());
      smallest = values.front();
    }
    // The zones go to the analysis only when outside is not set; otherwise it is given none.
    if (zones.Size() > 0 && !outside)
      for (int k = 1; k <= zones.Size(); ++k) {
        VOQISpecObject_var zone = zones[k];
        made->AddWorkingZone(zone);
      }
    // The first parameter never falls below 10: a smallest tolerance of 2 gives 10, and one of 25
    // gives 25.
    analysis->SetParameters(std::max(10.0, smallest), -1.0, 1, 1, -1.0);
    analysis->SetResultTypeSwitch(1);
    analysis->SetAnalysisMode(4);
  }

  VOQIGSMAttributes_var attributes(GetImpl());
  if (!attributes) return read;
  // Stored by name through VOQIGSMAttributes, just as GetDeviationAnalysis reads it. The two must
  // use the same name, or the next call would not find the analysis and would make another.
  return attributes->SetSpecObject(VOQString("DeviationAnalysis"), VOQISpecObject_var(made));
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetDeviationAnalysis(VOQICldDistAnalysis_var& analysis) {
  VOQIGSMAttributes_var attributes(GetImpl());
  if (!attributes) return E_FAIL;
  VOQISpecObject_var value;
  const HRESULT hr = attributes->GetSpecObject(VOQString("DeviationAnalysis"), value);
  // Assigned whatever the read answered, so the caller's former analysis is replaced even on
  // failure. CreateDeviationAnalysis therefore tests the object and not the code.
  analysis = value;
  return hr;
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::SetAppContext(int context) {
  return VOQCldFeatAttrManager::SetInteger(access_, appContextKey_, kNoParmName, context);
}

HRESULT VOQTrnTerrainSurfaceFtrImpl::GetAppContext(int& context) {
  // Set before the read, so that a failed read does not hand the caller's old value back as the
  // context.
  context = 0;
  return VOQCldFeatAttrManager::GetInteger(access_, appContextKey_, context);
}
