/*
 * Gives the host's navigation a one-entry name list and an empty child list for an image mapping.
 * Both lists are newly allocated at each call and no pointer to them is kept here.
 */
#include "VOQETrnImageMappingNavigateObject.h"

#include <new>

#include "VOQAssert.h"
#include "VOQIAlias.h"

VOQModuleClass(VOQETrnImageMappingNavigateObject, VOQINavigateObject, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterBOA(VOQINavigateObject, VOQETrnImageMappingNavigateObject)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingNavigateObject";
}

VOQListValVOQUnicodeString* VOQETrnImageMappingNavigateObject::GetIdentificators() {
  VOQIAlias_var alias = GetImpl();
  // The list is allocated only once the alias interface is found, so the failure path below has
  // nothing to free.
  auto* names = alias ? new (std::nothrow) VOQListValVOQUnicodeString : nullptr;
  if (!names) {
    __OmyAssertionFailed(kSource, __LINE__);
    return nullptr;
  }
  names->Append(alias->GetAlias());
  return names;
}

VOQListValVOQBaseUnknown_var* VOQETrnImageMappingNavigateObject::GetChildren() {
  return new (std::nothrow) VOQListValVOQBaseUnknown_var;
}
