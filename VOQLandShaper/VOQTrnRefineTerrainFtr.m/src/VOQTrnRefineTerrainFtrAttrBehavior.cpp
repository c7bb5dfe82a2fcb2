/*
 * Answers which kind of geometry an attribute accepts, as an outer list of alternatives that are
 * themselves lists of interface identifiers.
 */
#include "VOQTrnRefineTerrainFtrAttrBehavior.h"

#include <cstring>
#include <new>

#include "VOQICLDGeom.h"

VOQModuleClassExtending(VOQTrnRefineTerrainFtrAttrBehavior, VOQIAttrBehavior, "TrnRefineTerrain",
                        TypeOfClass_DataExtension, "TrnElementBase")
VOQRegisterBOA(VOQIAttrBehavior, VOQTrnRefineTerrainFtrAttrBehavior)

HRESULT VOQTrnRefineTerrainFtrAttrBehavior::GetAttributeFilter(const VOQUnicodeString* name,
                                                               VOQListPtrVOQListPV** filter) {
  if (!name || !filter) return E_FAIL;
  *filter = nullptr;
  // Made before the name is tested, so an unlisted name still yields a list, though an empty one.
  auto* outer = new (std::nothrow) VOQListPtrVOQListPV;
  if (!outer) return E_FAIL;
  const char* text = name->ConvertToChar();
  if (std::strcmp(text, "Mesh") == 0 || std::strcmp(text, "Element") == 0) {
    auto* alternative = new (std::nothrow) VOQRawCollPV;
    if (!alternative) {
      delete outer;
      return E_FAIL;
    }
    // The list stores the address of the global identifier, not a copy, so freeing a filter must
    // leave its elements alone.
    alternative->Append(const_cast<IID*>(&IID_VOQICLDGeom));
    outer->Append(alternative);
  }
  *filter = outer;
  return S_OK;
}
