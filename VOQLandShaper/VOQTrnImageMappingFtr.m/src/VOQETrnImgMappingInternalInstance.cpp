/*
 * Marks the owning image mapping out of date when one of an image's four corner coordinates
 * changes, then lets the knowledge layer handle the change as usual. Other attribute names go
 * straight to the base.
 */
#include "VOQETrnImgMappingInternalInstance.h"

#include "VOQAssert.h"
#include "VOQISpecObject.h"

VOQModuleClass(VOQETrnImgMappingInternalInstance, VOQBaseUnknown, "TrnImageMappingInternal", TypeOfClass_DataExtension)
VOQRegisterTIE(VOQIInstance, VOQETrnImgMappingInternalInstance)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImgMappingInternalInstance";
}

HRESULT VOQETrnImgMappingInternalInstance::AdviseAttributeChanged(const VOQUnicodeString& name,
                                                                 const VOQIValue_var& value) {
  if (name == "UpperLeftX" || name == "UpperLeftY" || name == "LowerRightX" || name == "LowerRightY") {
    if (!Feature()) {
      __OmyAssertionFailed(kSource, __LINE__);
      return E_UNEXPECTED;
    }
    // A missing owner is only reported and the base is still advised, whereas the missing feature
    // above ends the call before the base hears of the change.
    if (VOQISpecObject_var mapping = GetOwner()) mapping->SetUpToDate(false);
    else __OmyAssertionFailed(kSource, __LINE__);
  }
  return VOQZvrInstanceAdapter::AdviseAttributeChanged(name, value);
}
