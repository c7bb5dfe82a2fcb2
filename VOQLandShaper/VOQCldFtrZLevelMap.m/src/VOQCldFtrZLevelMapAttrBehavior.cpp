/*
 * Answers which interfaces an input of the Z-level map accepts, by turning the attribute's name
 * into a list of identifiers and wrapping each in its own inner list. It is registered as a data
 * extension of the feature type.
 */
#include "VOQCldFtrZLevelMapAttrBehavior.h"

#include <new>
#include <vector>

#include "VOQICLDGeom.h"
#include "VOQIMfBiDimResult.h"
#include "VOQIMfTriDimResult.h"
#include "VOQIMfZeroDimResult.h"

VOQModuleClass(VOQCldFtrZLevelMapAttrBehavior, VOQIAttrBehavior, "VOQCldZLevelMap", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIAttrBehavior, VOQCldFtrZLevelMapAttrBehavior)

HRESULT VOQCldFtrZLevelMapAttrBehavior::GetAttributeFilter(const VOQUnicodeString* name,
                                                           VOQListPtrVOQListPV** filter) {
  if (!name || !filter) return E_FAIL;
  std::vector<const IID*> accepted;
  if (name->Compare(VOQUnicodeString("ListReferenceData")) == 0)
    accepted = {&IID_VOQICLDGeom, &IID_VOQIMfBiDimResult, &IID_VOQIMfTriDimResult};
  else if (name->Compare(VOQUnicodeString("Origin")) == 0)
    accepted = {&IID_VOQIMfZeroDimResult};
  // Made even when nothing was accepted, so that an unrestricted attribute gets an empty list
  // rather than an unset pointer.
  auto* outer = new (std::nothrow) VOQListPtrVOQListPV;
  if (!outer) return E_FAIL;
  for (const IID* iid : accepted) {
    auto* alternative = new (std::nothrow) VOQRawCollPV;
    if (!alternative) continue;
    alternative->Append(const_cast<IID*>(iid));
    outer->Append(alternative);
  }
  *filter = outer;
  return S_OK;
}
