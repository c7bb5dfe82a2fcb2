/*
 * Stores and reads the mesh and the scan list of the break-lines feature through the civil
 * attribute manager. The constructor fetches the attribute access and both keys once, and the
 * accessors hand them on untested, so a missing access or key shows up only in the status that the
 * manager answers.
 */
#include "VOQCldFtrBreakLinesImpl.h"

#include "VOQCivilFtrAttrManager.h"
#include "VOQFeatureAttributes.h"

VOQModuleClass(VOQCldFtrBreakLinesImpl, VOQICldBreakLines, "CldBreakLines", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQICldBreakLines, VOQCldFtrBreakLinesImpl)

VOQCldFtrBreakLinesImpl::VOQCldFtrBreakLinesImpl() {
  // The access comes first because both keys are looked up through it.
  access_ = VOQFeatureAttributes::AccessOf(this);
  meshKey_ = VOQFeatureAttributes::Key(access_, "Mesh");
  scanKey_ = VOQFeatureAttributes::Key(access_, "Scan");
}

VOQCldFtrBreakLinesImpl::~VOQCldFtrBreakLinesImpl() = default;

HRESULT VOQCldFtrBreakLinesImpl::SetMesh(const VOQISpecObject_var& mesh) {
  return VOQCivilFtrAttrManager::SetSpecObject(access_, meshKey_, mesh);
}

HRESULT VOQCldFtrBreakLinesImpl::GetMesh(VOQISpecObject_var& mesh) {
  return VOQCivilFtrAttrManager::GetSpecObject(access_, meshKey_, mesh);
}

HRESULT VOQCldFtrBreakLinesImpl::SetScans(const VOQListValVOQISpecObject_var& scans) {
  return VOQCivilFtrAttrManager::SetSpecObjectList(access_, scanKey_, scans);
}

HRESULT VOQCldFtrBreakLinesImpl::GetScans(VOQListValVOQISpecObject_var& scans) {
  return VOQCivilFtrAttrManager::GetSpecObjectList(access_, scanKey_, scans, IID_VOQISpecObject);
}
