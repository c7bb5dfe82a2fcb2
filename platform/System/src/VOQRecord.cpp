/*
 * Keeps one process-wide recorder pointer, swapped atomically; SetMain returns the previous one.
 */
#include "VOQRecord.h"

#include <atomic>

namespace {
std::atomic<VOQRecord*> g_main{nullptr};
}  // namespace

VOQRecord* VOQRecord::GetMain() { return g_main.load(); }

VOQRecord* VOQRecord::SetMain(VOQRecord* recorder) { return g_main.exchange(recorder); }
