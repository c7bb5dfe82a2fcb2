/*
 * Keeps the icon name as plain object state: the getter copies it out, the setter replaces it
 * without checking the text.
 */
#include "VOQETrnImageMappingIcon.h"

VOQModuleClass(VOQETrnImageMappingIcon, VOQIIcon, "TrnImageMapping", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIIcon, VOQETrnImageMappingIcon)

HRESULT VOQETrnImageMappingIcon::GetIconName(VOQUnicodeString& name) {
  name = name_;
  return S_OK;
}

HRESULT VOQETrnImageMappingIcon::SetIconName(const VOQUnicodeString& name) {
  name_ = name;
  return S_OK;
}
