#pragma once
// The trace state of the cloud modeler's replays: the host's test harness replays recorded
// sessions, and features may then pick settings that keep the replays short and alike. A
// process starts out of replay mode; the harness (or a test) switches it.
class VOQCldResTrace {
 public:
  // True while recorded sessions are being replayed.
  static bool InUVTReplayMode();
  static void SetUVTReplayMode(bool replaying);
};
