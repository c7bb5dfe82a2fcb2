#pragma once
// The two basin maps of a watershed feature, which outlive the rebuilds of its result body:
// what a shown basin is called and coloured (the basin-style map, keyed by the basin's lowest
// vertex), and the longest-path scans of an earlier result body (the path-scan map, keyed by
// the lowest point of each scan). Keys are points (x, y, z) compared exactly,
// lexicographically: the lowest vertex of a basin of the mesh and the lowest point of its
// polygon in the result body are the same doubles.
//
// The path-scan map holds one reference on each scan it keeps, so that a scan of a body the
// next build replaced stays alive until the map lets it go (Clear, or the map's end).
#include <array>
#include <map>

#include "VOQCldScan.h"
#include "VOQString.h"

struct VOQTrnWatershedBasinMaps {
  using PointKey = std::array<double, 3>;
  // A new entry: empty name, colour (0, 0, 0).
  struct BasinStyle {
    VOQUnicodeString name;
    std::array<unsigned char, 3> color{0, 0, 0};
  };

  static PointKey Key(const VOQMathPoint& p) { return {p.GetX(), p.GetY(), p.GetZ()}; }

  void Clear() {
    pathScans.clear();
    basinStyles.clear();
  }

  std::map<PointKey, VOQCldScan_var> pathScans;
  std::map<PointKey, BasinStyle> basinStyles;
};
