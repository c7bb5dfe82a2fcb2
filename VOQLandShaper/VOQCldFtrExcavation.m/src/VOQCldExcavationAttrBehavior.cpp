/*
 * Tells which kind of object each input of the excavation accepts, as a list of alternatives that
 * each hold interface identifiers.
 */
#include "VOQCldExcavationAttrBehavior.h"

#include <new>

#include "VOQICLDGeom.h"
#include "VOQIMfMonoDimResult.h"

VOQModuleClass(VOQCldExcavationAttrBehavior, VOQIAttrBehavior, "CldExcavation", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIAttrBehavior, VOQCldExcavationAttrBehavior)

HRESULT VOQCldExcavationAttrBehavior::GetAttributeFilter(const VOQUnicodeString* name, VOQListPtrVOQListPV** filter) {
  if (!name || !filter) return E_FAIL;
  auto* outer = new (std::nothrow) VOQListPtrVOQListPV();
  if (!outer) return E_FAIL;
  const IID* accepted = *name == "Cloud" ? &IID_VOQICLDGeom : *name == "Curve" ? &IID_VOQIMfMonoDimResult : nullptr;
  if (accepted) {
    auto* inner = new VOQRawCollPV();
    // The entry is the address of the interface identifier itself, not a copy, so it must not be
    // freed with the lists.
    inner->Append(const_cast<IID*>(accepted));
    outer->Append(inner);
  }
  *filter = outer;
  return S_OK;
}
