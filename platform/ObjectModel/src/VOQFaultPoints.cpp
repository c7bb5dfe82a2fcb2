/*
 * Keeps armed fault points in a mutex-guarded table and decides for each Hit whether that call
 * fails. The g_anyArmed flag follows whether the table holds points, so Hit can leave early when
 * there are none.
 */
#include "VOQFaultPoints.h"

#include <atomic>
#include <map>
#include <mutex>

namespace {
struct Point {
  int calls = 0;     // calls counted since armed
  int from = 0;      // first failing call (1-based); 0 when not armed
  int count = 0;     // failing calls; < 0 for all
};
struct Store {
  std::mutex mutex;
  std::map<std::string, Point, std::less<>> points;
};
// Checked without the lock: most calls happen while nothing is armed.
std::atomic<bool> g_anyArmed{false};
Store& S() {
  static Store* s = new Store;
  return *s;
}
}  // namespace

void VOQFaultPoints::Arm(const std::string& name, int count, int fromCall) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  // Arming a name again replaces its point, so the call count restarts at zero.
  s.points[name] = Point{0, fromCall < 1 ? 1 : fromCall, count};
  g_anyArmed = true;
}

void VOQFaultPoints::Disarm(const std::string& name) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.points.erase(name);
  g_anyArmed = !s.points.empty();
}

void VOQFaultPoints::DisarmAll() {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  s.points.clear();
  g_anyArmed = false;
}

bool VOQFaultPoints::Hit(std::string_view name) {
  if (!g_anyArmed.load(std::memory_order_relaxed)) return false;
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.points.find(name);
  if (it == s.points.end()) return false;
  Point& p = it->second;
  ++p.calls;
  if (p.from == 0 || p.calls < p.from) return false;
  // With fromCall 3 and count 2, calls 3 and 4 fail and call 5 passes, since 5 is not below 3 + 2;
  // a count of 0 fails nothing but still counts calls.
  return p.count < 0 || p.calls < p.from + p.count;
}

int VOQFaultPoints::Calls(const std::string& name) {
  Store& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.points.find(name);
  return it == s.points.end() ? 0 : it->second.calls;
}
