#pragma once
// Configuration data of a feature's algorithms: the level of the algorithms that the
// feature was made with, so that later versions can tell old features from new ones.
#include "VOQISpecObject.h"
#include "VOQSoftwareConfiguration.h"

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
  // The software configuration that the feature's algorithms run under, for the geometric
  // modeler's topological data: a new object of the feature's level (the current level for a
  // feature without configuration data yet), which the caller deletes, and that level.
  // E_FAIL, configuration null and level untouched, for a null feature or when the fault
  // point "VOQMfAlgoConfigServices::GetConfiguration" is armed.
  static HRESULT GetConfiguration(const VOQISpecObject_var& feature, VOQSoftwareConfiguration*& configuration,
                                  int& level);
};
