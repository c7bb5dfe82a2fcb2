/*
 * Finds the rectangle of least area, at any angle, around a set of points in the plane. The points
 * are reduced to their convex hull, and since a smallest rectangle has a side along a hull edge,
 * trying each edge in turn is enough. Rotating calipers carry the extreme corners from one edge to
 * the next instead of searching for them again. The calipers rely on a hull that runs
 * counter-clockwise without repeated or aligned corners.
 */
#include "VOQCldBscServices.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct P2 {
  double x, y;
};

// Twice the signed area of triangle o, a, b: positive for a left turn, zero when aligned.
double Cross(const P2& o, const P2& a, const P2& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Andrew's monotone chain: the corners of the hull, counter-clockwise from the lowest-leftmost
// point (x first, then y), without repeated or aligned points.
std::vector<P2> Hull(std::vector<P2> p) {
  std::sort(p.begin(), p.end(), [](const P2& a, const P2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Sorting has brought equal points together, as std::unique needs. A repeat left in could give
  // an edge of length zero, by which GetMinBox would divide.
  p.erase(std::unique(p.begin(), p.end(), [](const P2& a, const P2& b) { return a.x == b.x && a.y == b.y; }), p.end());
  if (p.size() < 3) return p;
  std::vector<P2> h(2 * p.size());
  std::size_t k = 0;
  for (const P2& q : p) {
    while (k >= 2 && Cross(h[k - 2], h[k - 1], q) <= 0.0) --k;
    h[k++] = q;
  }
  // The last sorted point already ends the lower chain, so the way back starts one before it.
  // `lower` keeps that point from being popped.
  for (std::size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(h[k - 2], h[k - 1], p[i]) <= 0.0) --k;
    h[k++] = p[i];
  }
  // The upper chain closes on the first point again, so that copy is dropped. Aligned points such
  // as (0,0), (1,1), (2,2) leave just the two ends.
  h.resize(k - 1);
  return h;
}

}  // namespace

// Reads the first two of every `dimension` floats. The outputs are written only on success, with
// extents[0] the longer side and `direction` the unit vector along it.
HRESULT VOQCldBscServices::GetMinBox(int nbPoints, const float* coords, const int* indices, int dimension,
                                     double extents[2], double direction[2], double centre[2]) {
  if (nbPoints < 1 || !coords || dimension < 2 || !extents || !direction || !centre) return E_INVALIDARG;
  std::vector<P2> points(static_cast<std::size_t>(nbPoints));
  for (int i = 0; i < nbPoints; ++i) {
    // Point numbers start at 1: number 3 with dimension 3 reads floats 6 and 7. `coords` must
    // reach as far as the largest number used.
    const int number = indices ? indices[i] : i + 1;
    if (number < 1) return E_INVALIDARG;
    const float* c = coords + static_cast<std::size_t>(number - 1) * static_cast<std::size_t>(dimension);
    // A NaN would also break the strict ordering that std::sort requires.
    if (!std::isfinite(c[0]) || !std::isfinite(c[1])) return E_INVALIDARG;
    points[static_cast<std::size_t>(i)] = {c[0], c[1]};
  }
  const std::vector<P2> h = Hull(std::move(points));
  const std::size_t n = h.size();

  double length = 0.0, width = 0.0;
  // These values stand when all points coincide: a box of size zero at that point, directed along
  // x.
  P2 u{1.0, 0.0}, middle = h[0];
  if (n == 2) {
    length = std::hypot(h[1].x - h[0].x, h[1].y - h[0].y);
    u = {(h[1].x - h[0].x) / length, (h[1].y - h[0].y) / length};
    middle = {(h[0].x + h[1].x) / 2.0, (h[0].y + h[1].y) / 2.0};
  } else if (n >= 3) {
    // For the edge from corner i, along its unit e and its inward normal (-e.y, e.x): the
    // corners farthest ahead (hi), behind (lo) and inward (far). Each moves forward around
    // the hull as the edges turn, so the calipers visit every corner a bounded number of times.
    auto along = [&](std::size_t c, std::size_t i, const P2& e) { return (h[c].x - h[i].x) * e.x + (h[c].y - h[i].y) * e.y; };
    auto inward = [&](std::size_t c, std::size_t i, const P2& e) { return (h[c].y - h[i].y) * e.x - (h[c].x - h[i].x) * e.y; };
    std::size_t hi = 0, lo = 0, far = 0;
    double best = -1.0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const double len = std::hypot(h[j].x - h[i].x, h[j].y - h[i].y);
      const P2 e{(h[j].x - h[i].x) / len, (h[j].y - h[i].y) / len};
      // The first edge has no earlier calipers to start from, so it looks at every corner.
      if (i == 0) {
        for (std::size_t c = 1; c < n; ++c) {
          if (along(c, i, e) > along(hi, i, e)) hi = c;
          if (along(c, i, e) < along(lo, i, e)) lo = c;
          if (inward(c, i, e) > inward(far, i, e)) far = c;
        }
      } else {
        for (std::size_t s = 0; s < n && along((hi + 1) % n, i, e) > along(hi, i, e); ++s) hi = (hi + 1) % n;
        for (std::size_t s = 0; s < n && along((lo + 1) % n, i, e) < along(lo, i, e); ++s) lo = (lo + 1) % n;
        for (std::size_t s = 0; s < n && inward((far + 1) % n, i, e) > inward(far, i, e); ++s) far = (far + 1) % n;
      }
      const double a = along(hi, i, e) - along(lo, i, e), b = inward(far, i, e);
      // The negative start value lets the first edge through; on equal areas the earlier edge
      // stays.
      if (best >= 0.0 && !(a * b < best)) continue;
      best = a * b;
      const double mid = (along(hi, i, e) + along(lo, i, e)) / 2.0;
      // From corner i, go `mid` along the edge and half the depth inward. For corners (0,0),
      // (4,0), (4,2), (0,2), edge 0 has mid 2 and b 2, giving the centre (2,1).
      middle = {h[i].x + e.x * mid - e.y * b / 2.0, h[i].y + e.y * mid + e.x * b / 2.0};
      if (a >= b) {
        length = a;
        width = b;
        u = e;
      } else {
        length = b;
        width = a;
        u = {-e.y, e.x};
      }
    }
  }
  // u and -u describe the same axis, so one is chosen: x positive, or y positive when x is zero.
  // (-0.6, 0.8) becomes (0.6, -0.8).
  if (u.x < 0.0 || (u.x == 0.0 && u.y < 0.0)) u = {-u.x, -u.y};
  extents[0] = length;
  extents[1] = width;
  direction[0] = u.x;
  direction[1] = u.y;
  centre[0] = middle.x;
  centre[1] = middle.y;
  return S_OK;
}
