/*
 * Checks, at a single upgrade step, that the object being upgraded can be reached as a watershed
 * feature; Upgrade returns nothing, so a failed check shows only as an assertion report.
 */
#include "VOQTrnWatershedFtrUpgrade.h"

#include "VOQAssert.h"
#include "VOQITrnWatershed.h"

VOQModuleClass(VOQTrnWatershedFtrUpgrade, VOQBaseUnknown, "TrnWatershed", TypeOfClass_DataExtension)
VOQRegisterTIE(VOQIUpgrade, VOQTrnWatershedFtrUpgrade)

        namespace {
  constexpr const char* kSource = "VOQTrnWatershedFtr.m/src/VOQTrnWatershedFtrUpgrade";
  // The upgrade step at which a watershed feature is checked.
  constexpr unsigned int kCheckedControl = 2;
}  // namespace

VOQTrnWatershedFtrUpgrade::VOQTrnWatershedFtrUpgrade() = default;
VOQTrnWatershedFtrUpgrade::~VOQTrnWatershedFtrUpgrade() = default;

void VOQTrnWatershedFtrUpgrade::Upgrade(VOQIUpgradeContext* context) {
  if (!context) return;
  unsigned int control = 0;
  if (FAILED(context->GetUpgradeControl(control))) {
    __OmyAssertionFailed(kSource, __LINE__);
    return;
  }
  if (control != kCheckedControl) return;
  // Filling the typed handle is the test itself: it stays null when the extended object does not
  // give the interface.
  VOQITrnWatershed_var feature = GetImpl();
  if (!feature) __OmyAssertionFailed(kSource, __LINE__);
}
