/*
 * Reads the system clock and formats it as local time.
 */
#include "VOQTime.h"

VOQTime VOQTime::GetCurrentTime() { return VOQTime(std::time(nullptr)); }

std::string VOQTime::ConvertToString(const char* format) const {
  if (!format) return {};
  std::tm local{};
  if (!localtime_r(&seconds_, &local)) return {};
  char text[256];
  // Returns 0 when the result exceeds 255 characters, giving an empty string.
  const std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}
