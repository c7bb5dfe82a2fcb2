#pragma once
// The upgrade of an image mapping stored by an earlier version: VOQIUpgrade through a tie
// over this data extension of "TrnImageMapping", with the host's upgrade behaviour
// (VOQMmUpgradeAdapter) but for the upgrade itself.
#include "VOQIUpgrade.h"
#include "VOQMmUpgradeAdapter.h"
#include "VOQRegistrationKit.h"

class VOQETrnImageMappingUpgrade : public VOQMmUpgradeAdapter {
  VOQDeclareModuleClass(VOQETrnImageMappingUpgrade)
 public:
  VOQETrnImageMappingUpgrade() = default;
  ~VOQETrnImageMappingUpgrade() override = default;

  // Only the upgrade control 2 acts: the mapping migrates its legacy data
  // (MigrateLegacyData). A null context does nothing; a control that cannot be read, a
  // mapping without VOQITrnImageMapping and a failed migration give an assertion report.
  void Upgrade(VOQIUpgradeContext* context) override;
};
