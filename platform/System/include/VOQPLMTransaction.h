#pragma once
// The host's transaction: the span of one user action (opening a document opens one). Work
// may be deferred to its end (VOQPLMDeferExecutionToEndTransaction). Transactions nest: the
// outermost End closes it.
//
// End runs the queued functors in the order they were queued, each once, after the
// transaction has closed (so a functor that defers again runs at once); functors queued
// while the queue runs run in the same End. Host thread only.
class VOQPLMTransaction {
 public:
  static void Begin();
  static void End();
  static bool IsOpen();
};
