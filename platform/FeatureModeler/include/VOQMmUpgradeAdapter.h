#pragma once
// The host's upgrade behaviour, base of the module's upgrade extensions (tied to VOQIUpgrade).
#include "VOQBaseUnknown.h"
#include "VOQIUpgradeContext.h"

class VOQISpecObject;

class VOQMmUpgradeAdapter : public VOQBaseUnknown {
 public:
  // Brings the feature's configuration data to the current level
  // (VOQMfAlgoConfigServices::CurrentLevel). E_FAIL for a null feature.
  virtual HRESULT UpgradeAlgorithmConfiguration(VOQISpecObject* feature);
  // The host's upgrade changes nothing.
  virtual void Upgrade(VOQIUpgradeContext* context);
};
