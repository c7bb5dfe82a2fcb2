#pragma once
// The host's clock: a moment of local time, to the second, and its text.
#include <ctime>
#include <string>

class VOQTime {
 public:
  // The current moment.
  static VOQTime GetCurrentTime();
  // The moment `seconds` after the epoch (time_t), for tests that need a fixed time.
  explicit VOQTime(std::time_t seconds) : seconds_(seconds) {}

  // The moment in local time formatted with strftime's `format` ("%y%m%d%H%M%S": two digits
  // each of year, month, day, hour, minute and second); empty for a null format or a text of
  // more than 255 characters.
  std::string ConvertToString(const char* format) const;
  std::time_t GetSecondsSinceEpoch() const { return seconds_; }

 private:
  std::time_t seconds_;
};
