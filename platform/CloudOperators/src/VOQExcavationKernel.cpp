#include "VOQExcavationKernel.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = VOQExcavationKernel::Point;
using Region = VOQExcavationKernel::Region;

bool finite(const Point& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

double planDist2(const Point& a, const Point& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// Squared plan distance from p to the segment a-b.
double segmentDist2(const Point& p, const Point& a, const Point& b) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double px = p[0] - a[0], py = p[1] - a[1];
  const double len2 = ex * ex + ey * ey;
  double t = len2 > 0.0 ? (px * ex + py * ey) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = px - t * ex, dy = py - t * ey;
  return dx * dx + dy * dy;
}

// Even-odd rule: a horizontal ray from p to +x crosses the curve an odd number of times.
bool inside(const std::vector<Point>& ring, const Point& p) {
  bool in = false;
  const std::size_t m = ring.size();
  for (std::size_t i = 0, j = m - 1; i < m; j = i++) {
    const Point &a = ring[i], &b = ring[j];
    if ((a[1] > p[1]) != (b[1] > p[1])) {
      const double x = a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
      if (p[0] < x) in = !in;
    }
  }
  return in;
}

// The curve as a ring of distinct plan points: non-finite input refused, points within the
// tolerance of the previous one merged, the closing repeat of the first point dropped.
std::vector<Point> ringOf(const std::vector<Point>& curve, double tol) {
  std::vector<Point> ring;
  const double tol2 = tol * tol;
  for (std::size_t k = 0; k < curve.size(); ++k) {
    if (!finite(curve[k]))
      throw std::invalid_argument("excavation: curve point " + std::to_string(k) + " has a non-finite coordinate");
    if (!ring.empty() && planDist2(ring.back(), curve[k]) <= tol2) continue;
    ring.push_back(curve[k]);
  }
  while (ring.size() > 1 && planDist2(ring.back(), ring.front()) <= tol2) ring.pop_back();
  return ring;
}
}  // namespace

VOQExcavationKernel::Result VOQExcavationKernel::run(const std::vector<Point>& cloud, const std::vector<Point>& curve,
                                                     const Parameters& prm) {
  if (!prm.closedCurve) throw std::invalid_argument("excavation: the curve is open; a closed curve is needed");
  if (!std::isfinite(prm.height)) throw std::invalid_argument("excavation: the height is not a finite number");
  if (!std::isfinite(prm.slope) || prm.slope < 0.0)
    throw std::invalid_argument("excavation: the slope must be a finite horizontal distance per unit of height, 0 or more; got " +
                                std::to_string(prm.slope));
  if (!std::isfinite(prm.tolerance) || prm.tolerance < 0.0)
    throw std::invalid_argument("excavation: the tolerance must be a finite length of 0 or more");

  const std::vector<Point> ring = ringOf(curve, prm.tolerance);
  if (ring.size() < 3)
    throw std::invalid_argument("excavation: the curve has fewer than three distinct points (" +
                                std::to_string(ring.size()) + ")");
  bool flat = true;
  const Kernel::Point_2 r0(ring[0][0], ring[0][1]), r1(ring[1][0], ring[1][1]);
  for (std::size_t k = 2; k < ring.size() && flat; ++k)
    flat = CGAL::collinear(r0, r1, Kernel::Point_2(ring[k][0], ring[k][1]));
  double area2 = 0.0;  // twice the signed plan area (shoelace)
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    area2 += (ring[j][0] - ring[0][0]) * (ring[i][1] - ring[0][1]) - (ring[i][0] - ring[0][0]) * (ring[j][1] - ring[0][1]);
  if (flat || area2 == 0.0)
    throw std::invalid_argument("excavation: the curve encloses no area in plan (its points are on one line or its lobes cancel)");

  Result r;
  if (prm.level == LevelRule::Lowest) {
    r.curveLevel = ring[0][2];
    for (const Point& c : ring) r.curveLevel = std::min(r.curveLevel, c[2]);
  } else {
    double sum = 0.0;
    for (const Point& c : ring) sum += c[2];
    r.curveLevel = sum / static_cast<double>(ring.size());
  }
  r.bottom = r.curveLevel - prm.height;
  const bool cut = prm.height >= 0.0;
  const double B = r.bottom;

  double x0 = ring[0][0], x1 = x0, y0 = ring[0][1], y1 = y0;
  for (const Point& c : ring) {
    x0 = std::min(x0, c[0]);
    x1 = std::max(x1, c[0]);
    y0 = std::min(y0, c[1]);
    y1 = std::max(y1, c[1]);
  }

  r.points = cloud;
  r.regions.assign(cloud.size(), Region::Unchanged);
  for (std::size_t k = 0; k < cloud.size(); ++k) {
    Point& p = r.points[k];
    if (!finite(p)) continue;
    // Already at or beyond the bottom: neither the bottom nor the sides (which start there) move it.
    if (cut ? p[2] <= B : p[2] >= B) continue;
    const double bx = std::max({x0 - p[0], 0.0, p[0] - x1}), by = std::max({y0 - p[1], 0.0, p[1] - y1});
    const double boxDist = std::sqrt(bx * bx + by * by);  // a lower bound of the distance to the curve
    if (boxDist > 0.0) {
      // Outside the box, hence outside the curve: the side is at least boxDist / slope away
      // from the bottom there.
      if (prm.slope == 0.0) continue;
      const double reach = cut ? B + boxDist / prm.slope : B - boxDist / prm.slope;
      if (cut ? p[2] <= reach : p[2] >= reach) continue;
    }
    if (inside(ring, p)) {
      p[2] = B;
      r.regions[k] = Region::Bottom;
      ++r.changed;
      continue;
    }
    double d2 = INFINITY;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) d2 = std::min(d2, segmentDist2(p, ring[j], ring[i]));
    const double d = std::sqrt(d2);
    if (d == 0.0) {
      // On the curve: the rim belongs to the inside.
      p[2] = B;
      r.regions[k] = Region::Bottom;
      ++r.changed;
      continue;
    }
    if (prm.slope == 0.0) continue;  // vertical sides
    const double side = cut ? B + d / prm.slope : B - d / prm.slope;
    if (cut ? side < p[2] : side > p[2]) {
      p[2] = side;
      r.regions[k] = Region::Side;
      ++r.changed;
    }
  }
  return r;
}
