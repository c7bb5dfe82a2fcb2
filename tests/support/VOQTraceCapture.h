#pragma once
// Keeps the trace lines written to the host's debug stream (VOQZEKOutput) while it lives,
// and sends the stream back where it went before.
#include <sstream>
#include <string>

#include "VOQZEKOutput.h"

class VOQTraceCapture {
 public:
  VOQTraceCapture() : previous_(VOQZEKOutput::SetOut(&lines_)) {}
  ~VOQTraceCapture() { VOQZEKOutput::SetOut(previous_); }
  VOQTraceCapture(const VOQTraceCapture&) = delete;
  VOQTraceCapture& operator=(const VOQTraceCapture&) = delete;
  std::string Text() const { return lines_.str(); }

 private:
  std::ostringstream lines_;
  std::ostream* previous_;
};
