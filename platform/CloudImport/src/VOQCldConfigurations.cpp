/*
 * Keeps one process-wide context pointer, not owned, in an atomic so threads can replace and read
 * it.
 */
#include "VOQCldConfigurations.h"

#include <atomic>

namespace {
std::atomic<const VOQCldConfigurationContext*> g_context{nullptr};
}

void VOQCldConfigurations::SetContext(const VOQCldConfigurationContext* context) { g_context.store(context); }

const VOQCldConfigurationContext* VOQCldConfigurations::GetContext() { return g_context.load(); }
