/*
 * Counts environment, file and settings reads process-wide in atomics; VOQGetEnv counts its own.
 */
#include "VOQSystemServices.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> g_env{0}, g_files{0}, g_settings{0};
}

const char* VOQGetEnv(const char* name) {
  // Counted before the null check, so a null name adds one too.
  ++g_env;
  return name ? std::getenv(name) : nullptr;
}

long VOQSystemAudit::EnvironmentReads() { return g_env; }
long VOQSystemAudit::FileReads() { return g_files; }
long VOQSystemAudit::SettingsReads() { return g_settings; }
void VOQSystemAudit::CountFileRead() { ++g_files; }
void VOQSystemAudit::CountSettingsRead() { ++g_settings; }
