/*
 * Gathers a command's results as key and value text and prints them in the order added. The typed
 * adders format their argument and end in Add, the single place that checks keys and escapes
 * values. Text joins the entries into lines, and Write passes that one string to the atomic file
 * writer.
 */
#include "VOQHostReport.h"

#include <charconv>
#include <cmath>

#include "VOQHostAtomicFile.h"
#include "VOQHostError.h"
#include "VOQHostText.h"

namespace {

bool HasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

void VOQHostReport::Add(const std::string& key, const std::string& value) {
  if (key.empty() || key.find(':') != std::string::npos || HasLineBreak(key))
    throw VOQHostError("a report key must be a non-empty word without ':' or a line break, not \"" + key + "\"");
  entries_.emplace_back(key, VOQHostText::Escaped(value));
}

void VOQHostReport::AddCount(const std::string& key, std::uint64_t count) {
  // The largest 64-bit count has 20 digits, so the conversion cannot run out of room and its error
  // code is not read.
  char buffer[24];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, count).ptr;
  Add(key, std::string(buffer, end));
}

void VOQHostReport::AddNumber(const std::string& key, double value, int decimals, const std::string& unit) {
  // Checked before the unit joins the text, because Add escapes a line break in a value instead of
  // rejecting it.
  if (HasLineBreak(unit)) throw VOQHostError("the report unit of \"" + key + "\" holds a line break");
  std::string text = FormatNumber(value, decimals);
  if (!unit.empty()) text += " " + unit;
  Add(key, text);
}

void VOQHostReport::AddStep(const std::string& step, double seconds, std::uint64_t peakBytes,
                            std::uint64_t residentBytes) {
  const auto mb = [](std::uint64_t bytes) { return FormatNumber(static_cast<double>(bytes) / 1e6, 1); };
  Add("step " + step, FormatNumber(seconds, 3) + " s, peak resident memory " + mb(peakBytes) + " MB so far, " +
                          mb(residentBytes) + " MB at its end");
}

std::string VOQHostReport::FormatNumber(double value, int decimals) {
  // The upper limit also bounds the buffer below: a sign, 309 digits, the point and 17 decimals
  // make 328 characters.
  if (decimals < 0 || decimals > 17)
    throw VOQHostError("a report number takes 0 to 17 decimals, not " + std::to_string(decimals));
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The largest double in fixed notation has 309 digits before the point.
  char buffer[330];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  return std::string(buffer, result.ptr);
}

std::string VOQHostReport::Text() const {
  std::string text;
  for (const auto& [key, value] : entries_) text += key + ": " + value + "\n";
  return text;
}

void VOQHostReport::Write(const std::string& path) const { VOQHostAtomicFile::WriteWhole(path, Text()); }
