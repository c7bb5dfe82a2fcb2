#pragma once
// The upgrade of a stored watershed feature ("TrnWatershed"): VOQIUpgrade through a kind-6 tie
// (a new tie at every request) on this implementation. It accepts every upgrade and changes
// nothing; at upgrade control 2 it checks that the object it extends is a watershed feature
// (an assertion report when not).
#include "VOQIUpgrade.h"
#include "VOQMmUpgradeAdapter.h"
#include "VOQRegistrationKit.h"

class VOQTrnWatershedFtrUpgrade : public VOQMmUpgradeAdapter {
  VOQDeclareModuleClass(VOQTrnWatershedFtrUpgrade)
 public:
  VOQTrnWatershedFtrUpgrade();
  ~VOQTrnWatershedFtrUpgrade() override;

  // A null context returns at once; a context whose control cannot be read gives an
  // assertion report.
  void Upgrade(VOQIUpgradeContext* context) override;
};
