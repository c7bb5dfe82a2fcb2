#pragma once
// Reads a plain text file of scattered elevation points, one point "x y z" a line.
//
// Format: three numbers a line, separated by spaces or tabs, in the "C" locale's notation
//   (a "." for the decimal point, an optional exponent), whatever the process locale; no
//   header; blank lines (nothing but spaces, tabs or a carriage return) are skipped. A line
//   with fewer or more than three fields, a field that is not a whole number, or a value
//   that is not finite makes the file malformed.
// Option: step k >= 1 keeps the points 0, k, 2k, ... in file order; every line is still
//   checked.
// Result: the points in file order, in the file's own units; no grid (rows = columns = 0),
//   no CRS (the file has none: the caller knows it), and their box.
// Errors: VOQTerrainReadError when the step is 0, the file cannot be opened (the system's
//   reason), or a line is malformed: the message gives its line number, counted from 1,
//   and its text.
// Cost: O(size of the file).
#include <cstddef>
#include <string>

#include "VOQTerrainSamples.h"

class VOQXyzTextReader {
 public:
  static VOQTerrainSamples Read(const std::string& path, std::size_t step = 1);
};
