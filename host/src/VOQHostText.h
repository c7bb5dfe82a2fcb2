#pragma once
// Text for people: input quoted safely, large counts and sizes readable.
//
// Escaped() writes every control byte (0x00 to 0x1F and 0x7F) as "\x" and two lower-case hex
// digits ("\x1b" for ESC), so that a file name or a line of input copied into a message
// cannot move the cursor, clear the screen or retitle the terminal it is shown on. Other
// bytes, UTF-8 sequences included, pass unchanged.
// Count() groups the digits by three with commas ("10,000,000,000"); Gigabytes() gives a
// size in bytes as gigabytes (10^9) with one decimal ("40.0 GB"), two below 1 GB ("0.27 GB"),
// none from 100 GB ("4,000 GB").
// Locale-free.
#include <cstdint>
#include <string>
#include <string_view>

class VOQHostText {
 public:
  static std::string Escaped(std::string_view text);
  // "\"" + Escaped(text) + "\"".
  static std::string Quoted(std::string_view text);
  static std::string Count(std::uint64_t count);
  static std::string Gigabytes(double bytes);
};
