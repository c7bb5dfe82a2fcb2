#pragma once
// The host's session recorder: it captures a session's interactions for a later replay, or
// replays one. The stand-in has no recorder of its own: GetMain answers the one a test
// installs, none otherwise.
class VOQRecord {
 public:
  virtual ~VOQRecord() = default;

  // The process's recorder (not owned by the caller), or null.
  static VOQRecord* GetMain();
  // Installs `recorder` (not owned; null removes it) and answers the one installed before.
  static VOQRecord* SetMain(VOQRecord* recorder);

  // Non-zero while a recorded session is replayed, or captured.
  virtual int IsReplay() const = 0;
  virtual int IsCapture() const = 0;
};
