#pragma once
// The plane of a triangle as the watershed operators read it: the gradient (gx, gy) of
// z = gx x + gy y + c through its corners, and whether it is sloped, horizontal (its three z
// equal) or vertical (degenerate in plan: its height in plan, twice its plan area over its
// longest plan edge, at most the resolution). One rule for slopes, drops and ridges, so that
// they agree on which faces have a direction.
#include <algorithm>
#include <cmath>

struct VOQTinFaceSlope {
  enum Kind : unsigned char { Sloped = 0, Horizontal = 1, Vertical = 2 };
  double gx = 0.0, gy = 0.0;
  Kind kind = Horizontal;

  // Corners (x, y, z) as three objects with members x, y, z.
  template <class P>
  static VOQTinFaceSlope Of(const P& p0, const P& p1, const P& p2, double resolution) {
    VOQTinFaceSlope s;
    const double x1 = p1.x - p0.x, y1 = p1.y - p0.y, z1 = p1.z - p0.z;
    const double x2 = p2.x - p0.x, y2 = p2.y - p0.y, z2 = p2.z - p0.z;
    const double cross = x1 * y2 - y1 * x2;
    const double x3 = x2 - x1, y3 = y2 - y1;
    const double longest = std::sqrt(std::max({x1 * x1 + y1 * y1, x2 * x2 + y2 * y2, x3 * x3 + y3 * y3}));
    if (!(std::abs(cross) > resolution * longest)) {
      s.kind = Vertical;
      return s;
    }
    if (z1 == 0.0 && z2 == 0.0) return s;
    s.gx = (z1 * y2 - z2 * y1) / cross;
    s.gy = (x1 * z2 - x2 * z1) / cross;
    s.kind = s.gx == 0.0 && s.gy == 0.0 ? Horizontal : Sloped;
    return s;
  }
};
