#pragma once
// Keeps the trace lines of the modeler and of the module off the command's standard output
// while it lives: the host's debug stream (VOQZEKOutput), where both write them, goes
// nowhere. Standard output and standard error are untouched; the command prints its report
// once the silencer is gone.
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
};
