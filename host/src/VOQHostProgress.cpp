/*
 * Decides when a step's progress is worth a line and prints it. Update() drops calls that come too
 * early, too soon after the last line or without a new percentage; Finish() fixes the duration and
 * prints a closing line only if something was printed before. The destructor calls Finish(), so a
 * step left by an exception is closed too.
 */
#include "VOQHostProgress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "VOQFaultPoints.h"
#include "VOQHostReport.h"
#include "VOQHostText.h"

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

VOQHostProgress::VOQHostProgress(std::string step)
    : VOQHostProgress(std::move(step), std::cerr, ::isatty(STDERR_FILENO) == 1, &SteadySeconds) {
  if (VOQFaultPoints::Hit("VOQHostProgress::Pause")) {
    std::cerr << "voq-host: paused at " << VOQHostText::Escaped(step_) << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(10));
  }
}

// start_ calls the member clock_, not the parameter already moved from, so clock_ must stay
// declared before start_.
VOQHostProgress::VOQHostProgress(std::string step, std::ostream& out, bool overwrite, Clock clock)
    : step_(std::move(step)), out_(out), overwrite_(overwrite), clock_(std::move(clock)), start_(clock_()) {}

VOQHostProgress::~VOQHostProgress() {
  try {
    Finish();
  } catch (...) {  // a failing stream or clock must not end the program from a destructor
  }
}

double VOQHostProgress::ElapsedSeconds() const { return finished_ ? duration_ : clock_() - start_; }

void VOQHostProgress::Update(double fraction) {
  if (finished_) return;
  const double now = clock_();
  if (now - start_ < kQuietSeconds) return;
  if (printed_ && now - lastPrint_ < kIntervalSeconds) return;
  // Written as a negation to catch NaN too, whose conversion to int would be undefined.
  if (!(fraction > 0.0)) fraction = 0.0;
  // Rounded down, so 0.999 shows 99% and 100% waits for the full fraction.
  const int percent = static_cast<int>(std::floor(std::min(fraction, 1.0) * 100.0));
  if (percent == lastPercent_) return;
  lastPercent_ = percent;
  lastPrint_ = now;
  Print(step_ + "... " + std::to_string(percent) + "%", false);
}

double VOQHostProgress::Finish() {
  if (finished_) return duration_;
  duration_ = clock_() - start_;
  // Set before printing: should the stream throw, the destructor's call returns at once.
  finished_ = true;
  if (printed_) Print(step_ + "... done in " + VOQHostReport::FormatNumber(duration_, 1) + " s", true);
  return duration_;
}

void VOQHostProgress::Print(const std::string& text, bool last) {
  const std::string shown = VOQHostText::Escaped(text);
  if (overwrite_) {
    // Trailing spaces wipe what a longer previous line left on the terminal.
    out_ << '\r' << shown << "    ";
    if (last) out_ << '\n';
  } else {
    out_ << shown << '\n';
  }
  out_.flush();
  printed_ = true;
}
