/*
 * Upgrading stamps the feature with CurrentLevel, whatever level it had; Upgrade does nothing
 * here.
 */
#include "VOQMmUpgradeAdapter.h"

#include "VOQISpecObject.h"
#include "VOQMfAlgoConfigServices.h"

HRESULT VOQMmUpgradeAdapter::UpgradeAlgorithmConfiguration(VOQISpecObject* feature) {
  if (!feature) return E_FAIL;
  feature->SetConfigurationLevel(VOQMfAlgoConfigServices::CurrentLevel);
  return S_OK;
}

void VOQMmUpgradeAdapter::Upgrade(VOQIUpgradeContext*) {}
