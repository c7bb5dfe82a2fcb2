#pragma once
// The end of a run by SIGINT, SIGTERM or SIGHUP: nothing of the run is left behind.
//
// Install() blocks the three signals in the calling thread, and so in every thread made
// after it (call it first in main, before the module or GDAL start threads), and starts one
// thread that waits for them. When one arrives, that thread:
//   1. waits until no Hold is held (a replacement of results in progress is finished or
//      undone first, never cut in two; see VOQHostOutputSet);
//   2. runs the clean-up actions added and not removed, newest first (the output set's
//      staging folder);
//   3. removes the process's private temporary directory (VOQSysTemporaryDirectory);
//   4. prints "voq-host: interrupted by SIGINT" (or the signal's name) on standard error and
//      ends the process with status 128 + the signal's number, without running the exit
//      handlers of a program that may be in any state.
// Without Install(), as in tests, Add, Remove and Hold only keep their records.
// Thread-safe. A clean-up action must not throw, and must not wait for the main thread.
#include <functional>
#include <mutex>

class VOQHostSignals {
 public:
  static void Install();

  // Adds an action; answers its key for Remove.
  static int Add(std::function<void()> action);
  static void Remove(int key);

  // While an object of this class lives, a signal waits before it cleans up.
  class Hold {
   public:
    Hold();
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    std::unique_lock<std::recursive_mutex> lock_;
  };
};
