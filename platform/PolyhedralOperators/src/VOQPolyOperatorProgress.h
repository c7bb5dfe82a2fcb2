#pragma once
// How the watershed operators drive their optional VOQPolyOperatorCallback during one run:
// the step announced once at construction with one weight of 1 per sub-step, the sub-steps
// started in turn, progress reported and the interrupt request polled every 1/64 of a loop
// (and at each sub-step start), the open sub-step and the step closed at destruction. Without
// a callback every call does nothing and nothing is ever interrupted.
#include <cstddef>
#include <initializer_list>
#include <string>

class VOQPolyOperatorCallback;

class VOQPolyOperatorProgress {
 public:
  // `owner` is the operator's class name; the step is "<owner>::Run".
  VOQPolyOperatorProgress(VOQPolyOperatorCallback* callback, const char* owner,
                          std::initializer_list<const char*> subSteps);
  ~VOQPolyOperatorProgress();
  VOQPolyOperatorProgress(const VOQPolyOperatorProgress&) = delete;
  VOQPolyOperatorProgress& operator=(const VOQPolyOperatorProgress&) = delete;

  // Ends the open sub-step, starts `name` at fraction 0; true when interrupted.
  bool StartSubStep(const char* name);
  // Unit `i` of `n` of the current sub-step is about to be done: every n/64 units, reports
  // i/n and polls the interrupt request. True when interrupted (then at every later call).
  bool Tick(std::size_t i, std::size_t n) {
    if (!callback_) return false;
    if (i < next_ && !interrupted_) return false;
    return Report(i, n);
  }
  // Polls the interrupt request now.
  bool IsInterrupted();

 private:
  bool Report(std::size_t i, std::size_t n);
  VOQPolyOperatorCallback* callback_;
  std::string owner_;
  std::string label_;
  bool open_ = false;
  bool interrupted_ = false;
  std::size_t next_ = 0;
};
