#pragma once
// The icon of an image mapping: VOQIIcon on the feature extension "TrnImageMapping", a BOA
// code extension that keeps the icon name, "I_TrnImageMappingTexture" until someone sets
// another (for the life of the extension object).
#include "VOQIIcon.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingIcon : public VOQIIcon {
  VOQDeclareModuleClass(VOQETrnImageMappingIcon)
 public:
  VOQETrnImageMappingIcon() : name_("I_TrnImageMappingTexture") {}
  ~VOQETrnImageMappingIcon() override = default;

  // The name kept; S_OK.
  HRESULT GetIconName(VOQUnicodeString& name) override;
  // Keeps `name`; S_OK.
  HRESULT SetIconName(const VOQUnicodeString& name) override;

 private:
  VOQUnicodeString name_;
};
