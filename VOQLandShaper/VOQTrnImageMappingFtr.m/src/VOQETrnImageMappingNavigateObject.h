#pragma once
// How the host's navigation names an image mapping and what it shows under it:
// VOQINavigateObject on the feature extension "TrnImageMapping", a BOA data extension. The
// mapping is named by its alias and shows no children (its images are not tree objects).
#include "VOQINavigateObject.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingNavigateObject : public VOQINavigateObject {
  VOQDeclareModuleClass(VOQETrnImageMappingNavigateObject)
 public:
  VOQETrnImageMappingNavigateObject() = default;
  ~VOQETrnImageMappingNavigateObject() override = default;

  // A new list holding the mapping's alias (VOQIAlias); null with an assertion report when
  // the mapping has no alias or the list cannot be made.
  VOQListValVOQUnicodeString* GetIdentificators() override;
  // A new empty list; null when it cannot be made.
  VOQListValVOQBaseUnknown_var* GetChildren() override;
};
