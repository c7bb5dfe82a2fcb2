#pragma once
// The host's non-fatal assertion report: records (file, line) and lets processing go on.
#include <string>
#include <vector>

void __OmyAssertionFailed(const char* file, int line);

struct VOQAssertionReport {
  std::string file;
  int line;
};

class VOQAssertionRecord {
 public:
  static std::vector<VOQAssertionReport> Reports();
  static void Clear();
};
