#pragma once
// Whether the host's navigation shows an image mapping: VOQINavigateFilter on the feature
// extension "TrnImageMapping", a BOA data extension that always answers true.
#include "VOQINavigateFilter.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingNavigateFilter : public VOQINavigateFilter {
  VOQDeclareModuleClass(VOQETrnImageMappingNavigateFilter)
 public:
  VOQETrnImageMappingNavigateFilter() = default;
  ~VOQETrnImageMappingNavigateFilter() override = default;

  bool IsNavigable() override { return true; }
};
