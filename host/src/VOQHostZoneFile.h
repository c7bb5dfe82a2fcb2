#pragma once
// The working-zone file of `voq-host terrain --zones FILE`: plan polygons, each with its own
// tolerance.
//
// Format (text, "C" locale, one item per line):
//
//   # a comment runs from '#' to the end of its line; blank lines are ignored
//   zone 20                  starts a zone: its tolerance in millimetres, finite and > 0
//   500010 5000010           then one vertex per line: x y in the units of the CRS (metres
//   500160 5000010           for a projected CRS), separated by spaces or tabs
//   500160 5000320
//   500010 5000320           the polygon closes by itself (a last vertex equal to the first
//                            is taken as that closing and dropped)
//   zone 50
//   ...
//
// Each zone must be a simple polygon: at least 3 vertices, a non-zero area, no two edges
// crossing or touching except consecutive ones at their common vertex, no vertex repeated.
// The vertices are answered counter-clockwise (reversed when the file gives them clockwise).
//
// Errors (VOQHostError), "FILE:LINE: reason": a word other than "zone" or a number, a
// number that is not wholly one or not finite, a vertex coordinate beyond 10^9 CRS units, a "zone" line without exactly one tolerance,
// a tolerance not > 0, a vertex line without exactly two numbers, a vertex before the first
// "zone" line, a zone with fewer than 3 vertices, of zero area, or self-intersecting (the
// lines of the two edges named), a file without any zone; Read() also a file that cannot be
// read.
// Cost: O(v^2) for the self-intersection test of a zone of v vertices (zones are drawn by
// hand: tens to hundreds of vertices).
#include <array>
#include <string>
#include <vector>

class VOQHostZoneFile {
 public:
  struct Zone {
    double toleranceMm = 0.0;
    std::vector<std::array<double, 2>> polygon;  // CRS units, counter-clockwise, not closed
    int line = 0;                                // line of its "zone" word
  };

  // Parses `text`; `name` (the file's path) starts every error message.
  static std::vector<Zone> Parse(const std::string& text, const std::string& name);
  static std::vector<Zone> Read(const std::string& path);
};
