/*
 * Cuts a text into numbered lists of words and turns single words into checked numbers. Read
 * supplies the bytes that Split takes, and Where builds the prefix that Number and Coordinate put
 * before their messages. The number readers build on each other: IsNumber decides, Number throws
 * when it says no, and Coordinate adds the limit on distance.
 */
#include "VOQHostInputLines.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "VOQHostError.h"
#include "VOQHostText.h"

std::vector<VOQHostInputLines::Line> VOQHostInputLines::Split(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string line;
  // `at` also counts the lines that are dropped below, so a message gives the line's place in the
  // input as it stands.
  for (int at = 1; std::getline(in, line); ++at) {
    // A comment takes a carriage return at the line's end with it; the next test handles a line
    // without comment.
    if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Line words{at, {}};
    std::size_t k = 0;
    while (k < line.size()) {
      while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
      const std::size_t start = k;
      while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
      if (k > start) words.words.push_back(line.substr(start, k - start));
    }
    if (!words.words.empty()) lines.push_back(std::move(words));
  }
  return lines;
}

std::string VOQHostInputLines::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw VOQHostError(VOQHostText::Escaped(path) + ": cannot be read");
  std::ostringstream text;
  // An empty file inserts nothing, which sets failbit on `text` but still leaves an empty string
  // to return.
  text << in.rdbuf();
  if (in.bad()) throw VOQHostError(VOQHostText::Escaped(path) + ": cannot be read");
  return text.str();
}

bool VOQHostInputLines::IsNumber(const std::string& word, double& value) {
  const char* end = word.data() + word.size();
  // The conversion ignores the locale and stops at the first character it cannot use: "12abc"
  // yields 12 with `ptr` short of `end`, and is refused. It also accepts "inf" and "nan", hence
  // the finite test, so `value` may have changed even when the answer is false.
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

double VOQHostInputLines::Number(const std::string& word, const std::string& where) {
  double value = 0.0;
  if (!IsNumber(word, value)) throw VOQHostError(where + VOQHostText::Quoted(word) + " is not a number");
  return value;
}

double VOQHostInputLines::Coordinate(const std::string& word, const std::string& where) {
  const double value = Number(word, where);
  // The limit itself is accepted, on either side of the origin.
  if (std::fabs(value) > kFarthest)
    throw VOQHostError(where + VOQHostText::Quoted(word) +
                       " lies beyond 1,000,000,000 CRS units from the origin, which is no place on Earth");
  return value;
}

std::string VOQHostInputLines::Where(const std::string& name, int line) {
  return name + ":" + std::to_string(line) + ": ";
}
