#include "VOQCldFtrBreakLinesImpl.h"

#include "VOQCivilFtrAttrManager.h"

VOQModuleClass(VOQCldFtrBreakLinesImpl, VOQICldBreakLines, "CldBreakLines", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQICldBreakLines, VOQCldFtrBreakLinesImpl)

VOQCldFtrBreakLinesImpl::VOQCldFtrBreakLinesImpl() {
  VOQBaseUnknown* object = GetImpl();
  void* out = nullptr;
  if (object != this && SUCCEEDED(object->QueryInterface(VOQISpecAttrAccess::ClassId(), &out)) && out) {
    access_ = static_cast<VOQISpecAttrAccess*>(static_cast<VOQBaseUnknown*>(out));
    meshKey_ = access_->GetAttrKey("Mesh");
    scanKey_ = access_->GetAttrKey("Scan");
  }
}

VOQCldFtrBreakLinesImpl::~VOQCldFtrBreakLinesImpl() {
  if (access_) access_->Release();
  if (meshKey_) meshKey_->Release();
  if (scanKey_) scanKey_->Release();
}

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
