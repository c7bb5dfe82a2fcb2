/*
 * Records and reads the algorithm level of a feature. Level 0 stands for none recorded:
 * GetConfigurationLevel fails on it, while GetConfiguration falls back to CurrentLevel.
 */
#include "VOQMfAlgoConfigServices.h"

#include "VOQFaultPoints.h"

HRESULT VOQMfAlgoConfigServices::CreateConfigurationData(const VOQISpecObject_var& feature) {
  if (!feature || VOQFaultPoints::Hit("VOQMfAlgoConfigServices::CreateConfigurationData")) return E_FAIL;
  feature->SetConfigurationLevel(CurrentLevel);
  return S_OK;
}

HRESULT VOQMfAlgoConfigServices::GetConfigurationLevel(const VOQISpecObject_var& feature, int& level) {
  if (!feature || feature->GetConfigurationLevel() == 0) return E_FAIL;
  level = feature->GetConfigurationLevel();
  return S_OK;
}

HRESULT VOQMfAlgoConfigServices::GetConfiguration(const VOQISpecObject_var& feature,
                                                  VOQSoftwareConfiguration*& configuration, int& level) {
  // Cleared ahead of the checks, so a failure leaves a null configuration; the level is then left
  // untouched.
  configuration = nullptr;
  if (!feature || VOQFaultPoints::Hit("VOQMfAlgoConfigServices::GetConfiguration")) return E_FAIL;
  const int recorded = feature->GetConfigurationLevel();
  level = recorded != 0 ? recorded : CurrentLevel;
  // The new object is handed to the caller, nothing here keeps it.
  configuration = new VOQSoftwareConfiguration(level);
  return S_OK;
}
