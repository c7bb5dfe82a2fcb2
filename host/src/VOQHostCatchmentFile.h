#pragma once
// The catchment file of `voq-host watershed --catchments FILE`: the points and polylines
// whose contributing areas (catchments) the watershed analysis computes.
//
// Format (VOQHostInputLines: '#' comments, blank lines ignored):
//
//   point 500120 5000230     a point input: x y in the units of the CRS
//   line                     a polyline input: the "line" keyword alone on its line,
//   500100 5000300           then one "x y" vertex per line, at least two, ended by the
//   500180 5000320           next keyword or the end of the file
//
// Inputs are numbered from 1 in the order of the file, points and polylines together.
// Errors (VOQHostError), "FILE:LINE: reason": a first word that starts with a letter and is
// neither "point" nor "line" (an unknown keyword), a "point" line without exactly two
// numbers, a "line" line with anything after the keyword, a vertex line without exactly two
// numbers, a vertex before the first "line", a word that is not wholly a finite number, a
// coordinate beyond 10^9 CRS units, a polyline of fewer than two vertices or whose vertices
// are all one point (at the line of its keyword), a file without any input; Read() also a
// file that cannot be read ("FILE: cannot be read").
#include <array>
#include <string>
#include <vector>

class VOQHostCatchmentFile {
 public:
  struct Input {
    enum class Kind { Point, Line };
    Kind kind = Kind::Point;
    // CRS units: the point, or the polyline's vertices in order.
    std::vector<std::array<double, 2>> points;
    int line = 0;  // the line of its keyword
  };

  // Parses `text`; `name` (the file's path) starts every error message.
  static std::vector<Input> Parse(const std::string& text, const std::string& name);
  static std::vector<Input> Read(const std::string& path);
};
