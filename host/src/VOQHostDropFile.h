#pragma once
// The water-drop file of `voq-host watershed --drops FILE`: the plan points where drops of
// water fall on the terrain.
//
// Format (VOQHostInputLines: '#' comments, blank lines ignored): one point per line,
//
//   500120 5000230          x y in the units of the CRS (metres for a projected CRS)
//   500300 5000110 412.5    a third number (a height) is accepted and ignored: a drop
//                           starts on the terrain below x y
//
// A file without any point gives no drop.
// Errors (VOQHostError), "FILE:LINE: reason": a line of fewer than two or more than three
// words, a word that is not wholly a finite number, a coordinate beyond 10^9 CRS units;
// Read() also a file that cannot be read ("FILE: cannot be read").
#include <array>
#include <string>
#include <vector>

class VOQHostDropFile {
 public:
  struct Drop {
    std::array<double, 2> point{};  // CRS units
    int line = 0;
  };

  // Parses `text`; `name` (the file's path) starts every error message.
  static std::vector<Drop> Parse(const std::string& text, const std::string& name);
  static std::vector<Drop> Read(const std::string& path);
};
