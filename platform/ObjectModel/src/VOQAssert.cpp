/*
 * Collects failed assertions from any thread in one process-wide list behind a mutex; Reports
 * answers a copy, so its caller reads the result without holding the lock.
 */
#include "VOQAssert.h"

#include <mutex>

namespace {
struct Record {
  std::mutex mutex;
  std::vector<VOQAssertionReport> reports;
};
Record& R() {
  static Record* r = new Record;
  return *r;
}
}  // namespace

void __OmyAssertionFailed(const char* file, int line) {
  Record& r = R();
  std::lock_guard lock(r.mutex);
  r.reports.push_back({file ? file : "", line});
}

std::vector<VOQAssertionReport> VOQAssertionRecord::Reports() {
  Record& r = R();
  std::lock_guard lock(r.mutex);
  return r.reports;
}

void VOQAssertionRecord::Clear() {
  Record& r = R();
  std::lock_guard lock(r.mutex);
  r.reports.clear();
}
