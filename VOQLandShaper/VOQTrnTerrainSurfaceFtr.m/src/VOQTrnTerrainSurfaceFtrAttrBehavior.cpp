/*
 * Turns an attribute name into a two-level list of interface identifiers, made anew on each call.
 * The inner lists hold the addresses of the global identifier constants, not copies, so whoever
 * frees the lists must leave the identifiers alone.
 */
#include "VOQTrnTerrainSurfaceFtrAttrBehavior.h"

#include <cstring>
#include <new>

#include "VOQICLDGeom.h"
#include "VOQIMfBiDimResult.h"
#include "VOQIMfTriDimResult.h"

VOQModuleClassExtending(VOQTrnTerrainSurfaceFtrAttrBehavior, VOQIAttrBehavior, "TrnSurface",
                        TypeOfClass_DataExtension, "TrnElementWithValue")
VOQRegisterBOA(VOQIAttrBehavior, VOQTrnTerrainSurfaceFtrAttrBehavior)

HRESULT VOQTrnTerrainSurfaceFtrAttrBehavior::GetAttributeFilter(const VOQUnicodeString* name,
                                                                VOQListPtrVOQListPV** filter) {
  if (!name || !filter) return E_FAIL;
  *filter = nullptr;
  auto* outer = new (std::nothrow) VOQListPtrVOQListPV;
  if (!outer) return E_FAIL;
  auto alternative = [outer](const IID& iid) {
    if (auto* inner = new (std::nothrow) VOQRawCollPV) {
      inner->Append(const_cast<IID*>(&iid));
      outer->Append(inner);
    }
  };
  const char* text = name->ConvertToChar();
  // Names must match exactly, case included. "Element" gives two inner lists of one identifier
  // each, so either kind will do.
  if (std::strcmp(text, "Terrain") == 0) {
    alternative(IID_VOQICLDGeom);
  } else if (std::strcmp(text, "Element") == 0) {
    alternative(IID_VOQIMfBiDimResult);
    alternative(IID_VOQIMfTriDimResult);
  }
  *filter = outer;
  return S_OK;
}
