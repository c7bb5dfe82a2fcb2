#pragma once
// Keeps the trace lines of the modeler and of the module off the command's standard output
// while it lives: the modeler's debug stream (VOQZEKOutput) goes nowhere, and standard output
// points at /dev/null, for the module's own printf lines (the SRTM tile names it
// interprets). Standard error is untouched; the command prints its report once the silencer
// is gone.
#include <ostream>

class VOQHostTraceSilencer {
 public:
  VOQHostTraceSilencer();
  ~VOQHostTraceSilencer();
  VOQHostTraceSilencer(const VOQHostTraceSilencer&) = delete;
  VOQHostTraceSilencer& operator=(const VOQHostTraceSilencer&) = delete;

 private:
  std::ostream discard_{nullptr};
  std::ostream* previous_;
  int savedStdout_ = -1;
};
