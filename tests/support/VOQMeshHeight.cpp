/*
 * Goes through the triangles in order and stops at the first hit, so where triangles overlap in
 * plan the earlier one decides.
 */
#include "VOQMeshHeight.h"

#include <cmath>
#include <limits>

double VOQMeshHeight(std::size_t count, const std::function<void(std::size_t, VOQMeshCorner[3])>& triangle, double x,
                     double y) {
  for (std::size_t k = 0; k < count; ++k) {
    VOQMeshCorner c[3];
    triangle(k, c);
    const VOQMeshCorner &a = c[0], &b = c[1], &d = c[2];
    const double det = (b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y);
    if (det == 0.0) continue;
    // l1 and l2 weigh the second and third corners. For (0,0,0), (2,0,4), (0,2,8) at (0.5, 0.5),
    // det is 4, both weights are 0.25 and the height is 1 + 2 = 3.
    const double l1 = ((x - a.x) * (d.y - a.y) - (d.x - a.x) * (y - a.y)) / det;
    const double l2 = ((b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y)) / det;
    // Keeps rounding from pushing a position on a shared edge out of both triangles.
    constexpr double kMargin = 1e-9;
    if (l1 < -kMargin || l2 < -kMargin || l1 + l2 > 1 + kMargin) continue;
    return a.z + l1 * (b.z - a.z) + l2 * (d.z - a.z);
  }
  return std::numeric_limits<double>::quiet_NaN();
}

double VOQMeshError(double z, double height) {
  return std::isnan(height) ? std::numeric_limits<double>::infinity() : std::fabs(z - height);
}
