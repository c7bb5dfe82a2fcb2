/*
 * Reads the process's peak and current resident memory from /proc/self/status, with getrusage as
 * the fallback for the peak alone.
 */
#include "VOQHostPeakMemory.h"

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

VOQHostPeakMemory::Figures VOQHostPeakMemory::Now() {
  Figures figures;
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned long long kB = 0;
    while (std::fgets(line, sizeof line, f)) {
      // The kernel gives these figures in kB units of 1024 bytes: 2048 becomes 2097152.
      if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%llu", &kB) == 1)
        figures.peakBytes = static_cast<std::uint64_t>(kB) * 1024;
      else if (std::strncmp(line, "VmRSS:", 6) == 0 && std::sscanf(line + 6, "%llu", &kB) == 1)
        figures.residentBytes = static_cast<std::uint64_t>(kB) * 1024;
    }
    std::fclose(f);
  }
  if (figures.peakBytes == 0) {
    rusage usage{};
    // Linux reports ru_maxrss in kilobytes too, hence the same factor.
    if (getrusage(RUSAGE_SELF, &usage) == 0) figures.peakBytes = static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
  }
  return figures;
}
