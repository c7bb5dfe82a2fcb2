#pragma once
// The icon of the terrain-surface feature in the feature tree: VOQIIcon as a BOA code
// extension of "TrnSurface", named "I_TrnAutoSurfForCivil" until SetIconName replaces it.
// Both operations answer S_OK.
#include "VOQIIcon.h"
#include "VOQRegistrationKit.h"

class VOQTrnTerrainSurfaceFtrIcon : public VOQIIcon {
  VOQDeclareModuleClass(VOQTrnTerrainSurfaceFtrIcon)
 public:
  VOQTrnTerrainSurfaceFtrIcon();
  ~VOQTrnTerrainSurfaceFtrIcon() override;

  HRESULT GetIconName(VOQUnicodeString& name) override;
  HRESULT SetIconName(const VOQUnicodeString& name) override;

 private:
  VOQUnicodeString iconName_;
};
