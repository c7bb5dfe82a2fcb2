#pragma once
// Runs an action when the scope is left, unless dismissed: what an error that the host's traps
// let pass (std::bad_alloc, any error of another class than VOQError) must not leave behind.
//
//     VOQScopeGuard removeBody([&] { factory->Remove(body, 0); });
//     ... work that may throw ...
//     removeBody.Dismiss();   // success: the body is handed over
#include <utility>

template <class Action>
class VOQScopeGuard {
 public:
  explicit VOQScopeGuard(Action action) : action_(std::move(action)) {}
  ~VOQScopeGuard() {
    // Another error on the way while cleaning up must not end the process.
    if (armed_) try {
        action_();
      } catch (...) {
      }
  }
  VOQScopeGuard(const VOQScopeGuard&) = delete;
  VOQScopeGuard& operator=(const VOQScopeGuard&) = delete;
  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};
