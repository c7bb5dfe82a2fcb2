#pragma once
// The accessors of the terrain-surface feature ("TrnSurface"): VOQITrnTerrainSurface as a BOA
// data extension of the feature, and its application context (VOQICldAppContext) through a
// kind-6 tie on the same object.
//
// The object keeps the feature's attribute access and the keys of its attributes, obtained
// once at creation; without an access it has no keys and every accessor answers E_FAIL (what
// the attribute managers answer for a null access).
//
// Working zones: "WorkingZone" lists one "TrnElementWithValue" sub-feature per zone, an
// indexed element list (VOQFeatureElementList: an index outside 1 to the number of entries
// answers E_INVALIDARG and reads or writes nothing, as for every such list).
#include "VOQFeatureElementList.h"
#include "VOQICldAppContext.h"
#include "VOQISpecAttrAccess.h"
#include "VOQISpecAttrKey.h"
#include "VOQITrnTerrainSurface.h"
#include "VOQRegistrationKit.h"

class VOQTrnTerrainSurfaceFtrImpl : public VOQITrnTerrainSurface {
  VOQDeclareModuleClass(VOQTrnTerrainSurfaceFtrImpl)
 public:
  VOQTrnTerrainSurfaceFtrImpl();
  ~VOQTrnTerrainSurfaceFtrImpl() override;
  VOQTrnTerrainSurfaceFtrImpl(const VOQTrnTerrainSurfaceFtrImpl&) = delete;
  VOQTrnTerrainSurfaceFtrImpl& operator=(const VOQTrnTerrainSurfaceFtrImpl&) = delete;

  HRESULT SetTerrains(const VOQListValVOQISpecObject_var& terrains) override;
  // Empties the list, then reads "Terrain".
  HRESULT GetTerrains(VOQListValVOQISpecObject_var& terrains) override;
  HRESULT SetToleranceParm(const VOQIZvrParm_var& parm) override;
  // Through the parameter's stored value (millimetres): E_FAIL without parameter or stored
  // value (the value untouched when reading); otherwise the status of the store.
  HRESULT SetTolerance(double tolerance) override;
  // E_FAIL when "ToleranceParm" holds no parameter.
  HRESULT GetToleranceParm(VOQIZvrParm_var& parm) override;
  HRESULT GetTolerance(double& tolerance) override;
  HRESULT SetSurfaceDetailParm(const VOQIZvrParm_var& parm) override;
  // Valuates the surface-detail parameter with the integer; E_FAIL without one.
  HRESULT SetSurfaceDetail(int detail) override;
  HRESULT GetSurfaceDetailParm(VOQIZvrParm_var& parm) override;
  // The parameter's integer value; 1000 and S_OK without parameter; E_FAIL (detail
  // untouched) when the attribute cannot be read.
  HRESULT GetSurfaceDetail(int& detail) override;
  // Makes a "TrnElementWithValue" sub-feature in the feature's container with the zone as its
  // "Element" and, when the container gives a parameter factory, a tolerance length parameter
  // (VOQCldTerrainInitValue::InitTerrainSurface values, options 4 and 0) titled with the text
  // "ToleranceParmTitle" of catalog "VOQTrnTerrainSurfaceUICmd" followed by the zone's
  // interactive name as its "ValueParm"; appends it to "WorkingZone": the status of the
  // append. E_FAIL for a null zone, a feature without container, and when no sub-feature
  // could be made (nothing is added then).
  HRESULT AddWorkingZone(const VOQISpecObject_var& zone) override;
  // index := 0, then the index of the first entry whose "Element" is `zone`; the status of
  // reading "WorkingZone".
  HRESULT GetWorkingZoneIndex(const VOQISpecObject_var& zone, int& index) override;
  HRESULT GetWorkingZoneElement(VOQISpecObject_var& element, int index) override;
  // Removes entry `index` from "WorkingZone" (the sub-feature stays in its container).
  HRESULT RemoveWorkingZone(int index) override;
  // count := 0, then the number of entries of "WorkingZone" when it can be read.
  HRESULT GetNbWorkingZones(int& count) override;
  // Appends, entry by entry, the "Element" and the stored value of "ValueParm" of every
  // entry that has both (zones and tolerances stay paired); the status of the list read.
  HRESULT GetWorkingZones(VOQListValVOQISpecObject_var& zones, VOQRawColldouble& tolerances) override;
  HRESULT GetWorkingZoneTolerance(double& tolerance, int index) override;
  // E_FAIL when the entry has no "ValueParm" (parm untouched).
  HRESULT GetWorkingZoneToleranceParm(VOQIZvrParm_var& parm, int index) override;
  HRESULT SetWorkingZoneTolerance(double tolerance, int index) override;
  HRESULT SetMappingMode(int mode) override;
  // mode := 0 when the read fails.
  HRESULT GetMappingMode(int& mode) override;
  HRESULT SetOutsideWZStatus(const unsigned char& status) override;
  HRESULT GetOutsideWZStatus(unsigned char& status) override;
  HRESULT SetRequiredAccuracy(double accuracy) override;
  HRESULT GetRequiredAccuracy(double& accuracy) override;
  // Makes the feature's deviation analysis once (with the terrain factory of its part):
  // working zones added when the surface builds only inside them, accuracy the larger of
  // 10 and the smallest tolerance that matters, sampling -1, orthogonal only, absolute, no
  // threshold, result type 1, analysis mode 4; stored under "DeviationAnalysis" (null when
  // none could be made) and the store's status answered. An existing analysis is kept: the
  // status of reading it.
  HRESULT CreateDeviationAnalysis() override;
  // "DeviationAnalysis" through VOQIGSMAttributes; E_FAIL when the feature has none.
  HRESULT GetDeviationAnalysis(VOQICldDistAnalysis_var& analysis) override;

  // VOQICldAppContext, through the tie: "AppContext" (read into 0 first).
  HRESULT SetAppContext(int context);
  HRESULT GetAppContext(int& context);

 private:
  VOQFeatureElementList Zones() const { return {access_, workingZoneKey_}; }
  // The "ValueParm" of entry `index` (as VOQFeatureElementList answers; E_FAIL when the
  // entry has none).
  HRESULT EntryToleranceParm(int index, VOQIZvrParm_var& parm);

  VOQISpecAttrAccess_var access_;
  VOQISpecAttrKey_var terrainKey_;
  VOQISpecAttrKey_var toleranceParmKey_;
  VOQISpecAttrKey_var surfaceDetailParmKey_;
  VOQISpecAttrKey_var workingZoneKey_;
  VOQISpecAttrKey_var mappingModeKey_;
  VOQISpecAttrKey_var outsideWZStatusKey_;
  VOQISpecAttrKey_var requiredAccuracyKey_;
  VOQISpecAttrKey_var deviationAnalysisKey_;
  VOQISpecAttrKey_var appContextKey_;
};
