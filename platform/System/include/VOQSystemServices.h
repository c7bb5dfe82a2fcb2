#pragma once
// Environment, file-access and settings audit of the host. The module reads its environment
// variables through VOQGetEnv; the audit counts these reads so that tests can check that
// loading the module reads nothing.
#include <string>

// The value of environment variable `name`, or null when it is not set.
const char* VOQGetEnv(const char* name);

class VOQSystemAudit {
 public:
  static long EnvironmentReads();
  static long FileReads();
  static long SettingsReads();
  static void CountFileRead();
  static void CountSettingsRead();
};
