#pragma once
// How the knowledge layer names an image of an image mapping: VOQIKweCustomNaming on the
// per-image feature "TrnImageMappingInternal", a BOA data extension with fixed answers: the
// image names itself, its name is neither editable nor translated, it gives no name of its
// own and no naming provider.
#include "VOQIKweCustomNaming.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingCustomNaming : public VOQIKweCustomNaming {
  VOQDeclareModuleClass(VOQETrnImageMappingCustomNaming)
 public:
  VOQETrnImageMappingCustomNaming() = default;
  ~VOQETrnImageMappingCustomNaming() override = default;

  bool UsesCustomName() override { return true; }
  bool IsNameEditable() override { return false; }
  bool IsNameTranslated() override { return false; }
  VOQUnicodeString GetCustomName() override { return VOQUnicodeString(); }
  VOQBaseUnknown_var GetNamingProvider() override { return nullptr; }
};
