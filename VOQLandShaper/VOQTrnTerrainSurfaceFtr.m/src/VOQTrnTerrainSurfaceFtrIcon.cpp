/*
 * Keeps the icon name in a member string that the constructor sets, GetIconName hands out and
 * SetIconName replaces; the name is not written to the feature's attributes.
 */
#include "VOQTrnTerrainSurfaceFtrIcon.h"

VOQModuleClass(VOQTrnTerrainSurfaceFtrIcon, VOQIIcon, "TrnSurface", TypeOfClass_CodeExtension)
VOQRegisterBOA(VOQIIcon, VOQTrnTerrainSurfaceFtrIcon)

VOQTrnTerrainSurfaceFtrIcon::VOQTrnTerrainSurfaceFtrIcon() : iconName_("I_TrnAutoSurfForCivil") {}

VOQTrnTerrainSurfaceFtrIcon::~VOQTrnTerrainSurfaceFtrIcon() = default;

HRESULT VOQTrnTerrainSurfaceFtrIcon::GetIconName(VOQUnicodeString& name) {
  name = iconName_;
  return S_OK;
}

HRESULT VOQTrnTerrainSurfaceFtrIcon::SetIconName(const VOQUnicodeString& name) {
  iconName_ = name;
  return S_OK;
}
