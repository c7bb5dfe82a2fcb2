#pragma once
// Configuration data of a feature's algorithms: the level of the algorithms that the
// feature was made with, so that later versions can tell old features from new ones.
#include "VOQISpecObject.h"

class VOQMfAlgoConfigServices {
 public:
  // The level given to new configuration data.
  static constexpr int CurrentLevel = 1;
  // Gives the feature configuration data of the current level. E_FAIL for a null feature
  // or when the fault point "VOQMfAlgoConfigServices::CreateConfigurationData" is armed.
  static HRESULT CreateConfigurationData(const VOQISpecObject_var& feature);
  // S_OK and the level when the feature has configuration data; E_FAIL otherwise (level
  // untouched).
  static HRESULT GetConfigurationLevel(const VOQISpecObject_var& feature, int& level);
};
