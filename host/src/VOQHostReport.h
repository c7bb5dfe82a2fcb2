#pragma once
// The short text report of a host command: one "key: value" line per entry, in the order
// the entries were added, e.g.
//
//   file read: /data/dem.tif
//   points: 66049
//   tolerance: 100.000 mm
//   step import: 0.412 s, peak resident memory 181.2 MB so far, 170.4 MB at its end
//
// Numbers are formatted with std::to_chars, which never consults a locale, so the report
// reads the same under any process or C++ global locale: '.' as the decimal point, no
// thousands separators. Non-finite numbers read "nan", "inf" or "-inf".
//
// Values may come from input (a file's name): their control bytes are escaped
// (VOQHostText::Escaped), so that no value forges a line of its own.
//
// Errors (VOQHostError): a key that is empty or holds ':' or a line break, a unit with a line
// break, a negative number of decimals or more than 17, and, in Write, a file
// that cannot be written (written atomically as VOQHostAtomicFile does).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class VOQHostReport {
 public:
  void Add(const std::string& key, const std::string& value);
  void AddCount(const std::string& key, std::uint64_t count);
  // `value` with `decimals` digits after the point, then " unit" when a unit is given.
  void AddNumber(const std::string& key, double value, int decimals, const std::string& unit = {});
  // A duration in seconds, to the millisecond.
  void AddSeconds(const std::string& key, double seconds) { AddNumber(key, seconds, 3, "s"); }
  // The line of one step of a command: "step <step>: <seconds> s, peak resident memory
  // <peak> MB so far, <resident> MB at its end", seconds to the millisecond, the process's
  // memory (VOQHostPeakMemory) in MB of 10^6 bytes to a tenth.
  void AddStep(const std::string& step, double seconds, std::uint64_t peakBytes, std::uint64_t residentBytes);

  const std::vector<std::pair<std::string, std::string>>& Entries() const { return entries_; }
  std::string Text() const;
  void Write(const std::string& path) const;

  // `value` with `decimals` digits after the point, locale-free.
  static std::string FormatNumber(double value, int decimals);

 private:
  std::vector<std::pair<std::string, std::string>> entries_;
};
