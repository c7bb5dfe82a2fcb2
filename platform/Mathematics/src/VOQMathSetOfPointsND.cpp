/*
 * Stores points of one fixed dimension back to back in a single coordinate array, and classifies a
 * plane point against the polygon they form. Point i, counted from 1, starts at offset (i - 1) *
 * dimension_, so in dimension 3 point 2 starts at offset 3. Methods that take or fill a raw
 * coordinate array expect dimension_ values in it.
 */
#include "VOQMathSetOfPointsND.h"

#include <algorithm>
#include <cmath>

// A dimension below 1 becomes 1, which keeps the stride positive.
VOQMathSetOfPointsND::VOQMathSetOfPointsND(int dimension) : dimension_(std::max(dimension, 1)) {}

int VOQMathSetOfPointsND::AddPoint(const double* coords) {
  coords_.insert(coords_.end(), coords, coords + dimension_);
  // The new count is also the 1-based index of the point just added.
  return GetNbPoints();
}

HRESULT VOQMathSetOfPointsND::GetPoint(int i, double* coords) const {
  const double* p = GetCoords(i);
  if (!p || !coords) return E_INVALIDARG;
  std::copy(p, p + dimension_, coords);
  return S_OK;
}

HRESULT VOQMathSetOfPointsND::SetPoint(int i, const double* coords) {
  if (i < 1 || i > GetNbPoints() || !coords) return E_INVALIDARG;
  std::copy(coords, coords + dimension_, coords_.begin() + static_cast<std::ptrdiff_t>(i - 1) * dimension_);
  return S_OK;
}

const double* VOQMathSetOfPointsND::GetCoords(int i) const {
  if (i < 1 || i > GetNbPoints()) return nullptr;
  // The pointer leads into the set's own array, so adding or appending points may invalidate it.
  return coords_.data() + static_cast<std::ptrdiff_t>(i - 1) * dimension_;
}

HRESULT VOQMathSetOfPointsND::Append(const VOQMathSetOfPointsND& other, int from) {
  if (other.dimension_ != dimension_) return E_INVALIDARG;
  // A start below 1 means the whole set; one past the last point appends nothing and still
  // succeeds.
  const int first = std::max(from, 1);
  if (first > other.GetNbPoints()) return S_OK;
  // Copied through an index range, so a set may append itself.
  const std::vector<double> tail(other.coords_.begin() + static_cast<std::ptrdiff_t>(first - 1) * dimension_,
                                 other.coords_.end());
  coords_.insert(coords_.end(), tail.begin(), tail.end());
  return S_OK;
}

void VOQMathSetOfPointsND::Reverse() {
  const int n = GetNbPoints();
  // Whole points are swapped from both ends, keeping each point's coordinate order; with an odd
  // count the middle point stays.
  for (int a = 0, b = n - 1; a < b; ++a, --b)
    std::swap_ranges(coords_.begin() + static_cast<std::ptrdiff_t>(a) * dimension_,
                     coords_.begin() + static_cast<std::ptrdiff_t>(a + 1) * dimension_,
                     coords_.begin() + static_cast<std::ptrdiff_t>(b) * dimension_);
}

// Answers -1 inside, 0 within tolerance of an edge, 1 outside and 2 when undecidable. Just the
// first two coordinates count. Zero for `first` or `last` means that end of the set, and the range
// needs at least three points.
int VOQMathSetOfPointsND::PointPosition(const double* point, const double tolerance[2], int first, int last,
                                        int plane, int closed) const {
  constexpr int kNone = 2;
  if (!point || !tolerance || dimension_ < 2 || plane != 0) return kNone;
  const int n = GetNbPoints();
  const int from = first == 0 ? 1 : first;
  const int to = last == 0 ? n : last;
  if (from < 1 || to > n || to - from + 1 < 3) return kNone;
  const double px = point[0], py = point[1];
  const double band = std::max(tolerance[0], tolerance[1]);
  if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(band)) return kNone;
  bool inside = false;
  const int edges = closed ? to - from + 1 : to - from;
  for (int e = 0; e < edges; ++e) {
    const double* a = GetCoords(from + e);
    // The modulo joins the last point to the first: with points 1 to 4, closed, edge e = 3 runs
    // from point 4 to 1 + 4 % 4 = 1.
    const double* b = GetCoords(from + (e + 1) % (to - from + 1));
    if (!std::isfinite(a[0]) || !std::isfinite(a[1]) || !std::isfinite(b[0]) || !std::isfinite(b[1])) return kNone;
    // Distance to the edge first: a point on the boundary is neither inside nor outside.
    const double ex = b[0] - a[0], ey = b[1] - a[1];
    const double length2 = ex * ex + ey * ey;
    // A zero-length edge takes t = 0 and is measured as a single point.
    double t = length2 > 0.0 ? ((px - a[0]) * ex + (py - a[1]) * ey) / length2 : 0.0;
    // Clamping measures to the segment rather than to its infinite line.
    t = std::clamp(t, 0.0, 1.0);
    if (std::hypot(px - (a[0] + t * ex), py - (a[1] + t * ey)) <= band) return 0;
    // Even-odd crossing of the ray towards +x; an edge counts for the half-open y range.
    if ((a[1] > py) != (b[1] > py) && px < a[0] + (py - a[1]) * ex / ey) inside = !inside;
  }
  // An open polyline has no interior, so the crossing parity is ignored and the answer is 1.
  return closed && inside ? -1 : 1;
}
