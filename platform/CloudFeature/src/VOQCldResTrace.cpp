/*
 * Holds one replay flag, false at start, atomic so threads can share it unlocked.
 */
#include "VOQCldResTrace.h"

#include <atomic>

namespace {
std::atomic<bool> g_replaying{false};
}  // namespace

bool VOQCldResTrace::InUVTReplayMode() { return g_replaying.load(); }

void VOQCldResTrace::SetUVTReplayMode(bool replaying) { g_replaying.store(replaying); }
