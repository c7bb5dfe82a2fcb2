/*
 * Tells callers which objects the break-lines inputs accept, as a list of alternatives that each
 * hold interface identifiers.
 */
#include "VOQCldFtrBreakLinesAttrBehavior.h"

#include <new>

#include "VOQICLDGeom.h"

VOQModuleClass(VOQCldFtrBreakLinesAttrBehavior, VOQIAttrBehavior, "CldBreakLines", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQIAttrBehavior, VOQCldFtrBreakLinesAttrBehavior)

HRESULT VOQCldFtrBreakLinesAttrBehavior::GetAttributeFilter(const VOQUnicodeString* name,
                                                            VOQListPtrVOQListPV** filter) {
  if (!name || !filter) return E_FAIL;
  auto* outer = new (std::nothrow) VOQListPtrVOQListPV();
  if (!outer) return E_FAIL;
  if (*name == "Mesh" || *name == "Scan") {
    auto* inner = new VOQRawCollPV();
    // The list stores the address of the global identifier, not a copy, so freeing the filter must
    // not free it.
    inner->Append(const_cast<IID*>(&IID_VOQICLDGeom));
    outer->Append(inner);
  }
  *filter = outer;
  return S_OK;
}
