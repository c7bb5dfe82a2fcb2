#pragma once
// The resident memory of the process at the end of a step of a command: its peak so far
// (VmHWM of /proc/self/status, else getrusage's ru_maxrss) and its current size (VmRSS).
// The peak so far is that of the whole process: a step that raised it shows a larger figure
// than the step before. The kernel's high-water mark is never reset, so that whoever
// watches the process (time -v, a bench script) still reads its true peak.
// Zero for a figure the system does not give. Cost: a read of /proc/self/status. Never throws.
#include <cstdint>

class VOQHostPeakMemory {
 public:
  struct Figures {
    std::uint64_t peakBytes = 0;
    std::uint64_t residentBytes = 0;
  };
  static Figures Now();
};
