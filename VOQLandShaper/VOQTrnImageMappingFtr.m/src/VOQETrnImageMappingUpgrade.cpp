/*
 * Passes one step of the host's upgrade on to the image mapping, which does the migration itself.
 * Upgrade returns nothing, so failures show only as assertion reports.
 */
#include "VOQETrnImageMappingUpgrade.h"

#include "VOQAssert.h"
#include "VOQITrnImageMapping.h"

VOQModuleClass(VOQETrnImageMappingUpgrade, VOQBaseUnknown, "TrnImageMapping", TypeOfClass_DataExtension)
VOQRegisterTIE(VOQIUpgrade, VOQETrnImageMappingUpgrade)

namespace {
constexpr const char* kSource = "VOQTrnImageMappingFtr.m/src/VOQETrnImageMappingUpgrade";
// The control of the upgrade step that migrates the legacy corner data.
constexpr unsigned int kLegacyDataControl = 2;
}  // namespace

void VOQETrnImageMappingUpgrade::Upgrade(VOQIUpgradeContext* context) {
  if (!context) return;
  unsigned int control = 0;
  if (FAILED(context->GetUpgradeControl(control))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  // Other controls end here, before the mapping is asked for, so they give no report even on an
  // object without that interface.
  if (control != kLegacyDataControl) return;
  VOQITrnImageMapping_var mapping = GetImpl();
  if (!mapping) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  if (FAILED(mapping->MigrateLegacyData())) __OmyAssertionFailed(kSource, __LINE__);
}
