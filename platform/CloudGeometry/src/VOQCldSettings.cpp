#include "VOQCldSettings.h"

#include "VOQFaultPoints.h"

VOQCldSettings* VOQCldSettings::GetCldSettings() {
  // Never destroyed: the display may read them during the process's exit.
  static VOQCldSettings* settings = new VOQCldSettings;
  if (VOQFaultPoints::Hit("VOQCldSettings::GetCldSettings")) return nullptr;
  return settings;
}
