/*
 * Builds message text byte by byte, with Quoted() wrapping Escaped() and Gigabytes() handing sizes
 * from 100 GB on to Count().
 */
#include "VOQHostText.h"

#include <charconv>
#include <cmath>

std::string VOQHostText::Escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, because a UTF-8 byte held in a signed char would be negative and count as below
    // 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string VOQHostText::Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += Escaped(text);
  quoted += '"';
  return quoted;
}

std::string VOQHostText::Count(std::uint64_t count) {
  const std::string digits = std::to_string(count);
  std::string out;
  for (std::size_t k = 0; k < digits.size(); ++k) {
    // A comma goes in where a multiple of three digits remains: 12345 has three left at k = 2,
    // giving "12,345".
    if (k > 0 && (digits.size() - k) % 3 == 0) out += ',';
    out += digits[k];
  }
  return out;
}

std::string VOQHostText::Gigabytes(double bytes) {
  const double gb = bytes / 1e9;
  // The unrounded size picks the decimals, so 99.96 GB gives "100.0 GB".
  if (gb >= 100.0 && gb < 1.8e19) return Count(static_cast<std::uint64_t>(std::llround(gb))) + " GB";
  char buffer[64];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, gb, std::chars_format::fixed, gb < 1.0 ? 2 : 1).ptr;
  return std::string(buffer, end) + " GB";
}
