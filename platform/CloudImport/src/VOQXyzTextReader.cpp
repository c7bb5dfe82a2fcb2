/*
 * Reads a text of "x y z" lines into scattered samples, keeping every step-th point. Each line is
 * split at blanks and parsed strictly, and the first malformed one stops the read with its line
 * number and an excerpt. Coordinates are taken as written; no CRS or unit is set here.
 */
#include "VOQXyzTextReader.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

#include "VOQTerrainReadError.h"

namespace {

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw VOQTerrainReadError("Point file '" + path + "': " + what);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Parses one whole field; from_chars follows the "C" notation whatever the locale, but
// refuses a leading "+", which files do carry.
bool ParseNumber(std::string_view field, double& value) {
  // "+5" is read as 5, but "+-5" keeps its plus and is refused, as is a lone "+".
  if (field.size() > 1 && field.front() == '+' && field[1] != '-') field.remove_prefix(1);
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be used up, so "12abc" fails; isfinite turns away "inf" and "nan", which
  // from_chars accepts.
  return error == std::errc() && end == field.data() + field.size() && std::isfinite(value);
}

// Splits `line` into at most four fields (a fourth means too many) and parses three.
bool ParseLine(std::string_view line, double xyz[3], bool& blank) {
  std::string_view fields[4];
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    // Guards the array: a fifth field stops here, while exactly four are refused by the count test
    // below.
    if (count == 4) return false;
    fields[count++] = line.substr(start, i - start);
  }
  blank = count == 0;
  if (blank) return true;
  if (count != 3) return false;
  for (std::size_t k = 0; k < 3; ++k)
    if (!ParseNumber(fields[k], xyz[k])) return false;
  return true;
}

std::string Excerpt(const std::string& line) {
  constexpr std::size_t kShown = 60;
  std::string text = line.size() > kShown ? line.substr(0, kShown) + "..." : line;
  while (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

VOQTerrainSamples VOQXyzTextReader::Read(const std::string& path, std::size_t step) {
  if (step == 0) Fail(path, "the sampling step must be 1 or more");
  // Binary mode can leave the '\r' of CRLF lines in place, which is why IsBlank counts it as a
  // blank.
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, std::string("it cannot be opened: ") + std::strerror(errno));

  VOQTerrainSamples out;
  std::string line;
  std::size_t number = 0;
  std::size_t point = 0;
  while (std::getline(in, line)) {
    ++number;
    double xyz[3];
    bool blank = false;
    if (!ParseLine(line, xyz, blank))
      Fail(path, "line " + std::to_string(number) + " is not three numbers \"x y z\": \"" +
                     Excerpt(line) + "\"");
    // Blank lines advance the line number but not the point count, so they do not shift the
    // sampling.
    if (blank) continue;
    // Step 3 keeps points 0, 3, 6 and so on. Skipped points have been parsed already, so a bad
    // line fails the read at any step.
    if (point++ % step == 0) out.Add(xyz[0], xyz[1], xyz[2]);
  }
  // getline also stops at the normal end of the file; only bad() marks a read error.
  if (in.bad()) Fail(path, std::string("reading stopped after line ") + std::to_string(number) +
                               ": " + std::strerror(errno));
  return out;
}
