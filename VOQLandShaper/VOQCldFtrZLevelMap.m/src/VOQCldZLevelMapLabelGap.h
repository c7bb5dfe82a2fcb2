#pragma once
// The label-gap mark of the Z-level curves: the contour operator gives the two points where a
// label interrupts a curve the per-point colour (99, 99, 99, 99); the curve is not drawn
// between them, and the tools leave them out of the curves they copy.
#include "VOQCldUniCell.h"

class VOQCldZLevelMapLabelGap {
 public:
  static constexpr unsigned char kMark = 99;

  // True when point i of `cell` carries the mark (false for a point without colour or an
  // invalid number).
  static bool IsGapPoint(const VOQCldUniCell& cell, int i) {
    unsigned char r = 0, g = 0, b = 0, a = 0;
    return cell.GetPointColor(i, r, g, b, a) == S_OK && r == kMark && g == kMark && b == kMark && a == kMark;
  }
};
