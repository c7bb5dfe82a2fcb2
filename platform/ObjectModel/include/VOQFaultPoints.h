#pragma once
// Named fault points: a test arms "name" so that host operations fail on demand, to reach
// the module's failure paths. An operation that may fail asks VOQFaultPoints::Hit(name).
#include <string>
#include <string_view>

class VOQFaultPoints {
 public:
  // Fail `count` calls (count < 0: every call) starting at the `fromCall`-th call (1 = next).
  static void Arm(const std::string& name, int count = 1, int fromCall = 1);
  static void Disarm(const std::string& name);
  static void DisarmAll();
  // Counts a call of fault point `name`; true when this call must fail.
  static bool Hit(std::string_view name);
  // Calls counted since the point was armed (0 when it is not armed).
  static int Calls(const std::string& name);
};

// Arms a fault point for the lifetime of the guard.
class VOQFaultGuard {
 public:
  explicit VOQFaultGuard(std::string name, int count = 1, int fromCall = 1) : name_(std::move(name)) {
    VOQFaultPoints::Arm(name_, count, fromCall);
  }
  ~VOQFaultGuard() { VOQFaultPoints::Disarm(name_); }
  VOQFaultGuard(const VOQFaultGuard&) = delete;
  VOQFaultGuard& operator=(const VOQFaultGuard&) = delete;

 private:
  std::string name_;
};
