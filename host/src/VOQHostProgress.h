#pragma once
// The progress line of one step of a host command, on standard error.
//
// Quiet for the first second, so that quick steps print nothing. After that, Update()
// prints "<step>... 42%" when the whole percentage has changed and at least a quarter of a
// second has passed since the last line. Finish() (or the destructor) prints
// "<step>... done in 2.3 s" when anything was printed for the step, and nothing otherwise.
//
// On a terminal each line overwrites the previous one (carriage return, and a line feed
// only after the final line); elsewhere, as in a log, each is a line of its own.
//
// The step's name may hold a file's name: its control bytes are escaped (VOQHostText).
// The step's time comes from a monotonic clock; tests pass their own clock and stream.
// Durations are formatted locale-free. Runs on the caller's thread.
// The fault point "VOQHostProgress::Pause", asked when a step starts on standard error,
// prints "voq-host: paused at <step>" and waits 10 s there, so that tests can signal a run
// in the middle of a chosen step.
#include <functional>
#include <iosfwd>
#include <string>

class VOQHostProgress {
 public:
  // Seconds from any fixed origin; must never go back.
  using Clock = std::function<double()>;

  static constexpr double kQuietSeconds = 1.0;
  static constexpr double kIntervalSeconds = 0.25;

  // Standard error, overwriting in place when it is a terminal, std::chrono::steady_clock.
  explicit VOQHostProgress(std::string step);
  VOQHostProgress(std::string step, std::ostream& out, bool overwrite, Clock clock);
  ~VOQHostProgress();
  VOQHostProgress(const VOQHostProgress&) = delete;
  VOQHostProgress& operator=(const VOQHostProgress&) = delete;

  // `fraction` of the step done, clamped to [0, 1] (a NaN counts as 0).
  void Update(double fraction);
  // Ends the step and answers its duration in seconds; later calls answer the same duration
  // and print nothing.
  double Finish();
  double ElapsedSeconds() const;
  bool HasPrinted() const { return printed_; }

 private:
  void Print(const std::string& text, bool last);

  std::string step_;
  std::ostream& out_;
  bool overwrite_;
  Clock clock_;
  double start_;
  double lastPrint_ = 0.0;
  int lastPercent_ = -1;
  bool printed_ = false;
  bool finished_ = false;
  double duration_ = 0.0;
};
