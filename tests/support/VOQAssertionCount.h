#pragma once
// The number of assertion reports recorded so far that name `file` (a module source such as
// "VOQTrnImageMappingFtr.m/src/VOQTrnImageMappingImpl").
#include "VOQAssert.h"

inline int VOQAssertionCount(const char* file) {
  int n = 0;
  for (const VOQAssertionReport& r : VOQAssertionRecord::Reports()) n += r.file == file;
  return n;
}
