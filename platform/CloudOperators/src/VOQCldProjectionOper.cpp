/*
 * Projects points onto loaded triangles or polylines, either to the nearest place or, for
 * triangles only, along a direction. LoadTargets flattens polygons, scans and bodies into one list
 * of triangles or segments and builds a search structure over it, with a parallel table leading
 * back to the source cell. Run searches that structure, stores the point met and describes where
 * it lies on its element; GetResult and GetInfos then read this stored state. Parameters used in
 * loading must therefore be set before LoadTargets, and a successful Run must precede the getters.
 */
#include "VOQCldProjectionOper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "VOQBody.h"
#include "VOQCldPolygon.h"
#include "VOQCldPolygonServices.h"
#include "VOQCldScan.h"
#include "VOQCldTolerance.h"
#include "VOQGeoFactoryProtected.h"
#include "VOQMeshDistanceQuery.h"

namespace {

using Point3 = std::array<double, 3>;

double Dot(const Point3& a, const Point3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Point3 Sub(const Point3& a, const Point3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Distance(const Point3& a, const Point3& b) { return std::sqrt(Dot(Sub(a, b), Sub(a, b))); }

// The point of segment [a, b] closest to p, as its parameter in [0, 1].
double ClosestOnSegment(const Point3& a, const Point3& b, const Point3& p) {
  const Point3 d = Sub(b, a);
  const double dd = Dot(d, d);
  // A segment of zero length, or one with NaN coordinates, yields its first end instead of a
  // division by zero.
  if (!(dd > 0.0)) return 0.0;
  // From (0,0,0) to (4,0,0), the point (6,1,0) gives 24 / 16 = 1.5, clamped to 1: the second end.
  return std::clamp(Dot(Sub(p, a), d) / dd, 0.0, 1.0);
}

// Nearest-segment queries over a bounding-box tree (median splits on the longest axis of
// the segments' middles, four segments a leaf).
class SegmentTree {
 public:
  // Only order_ is permuted by the splits; segments_ keeps the caller's order, so the index
  // Nearest returns also fits the caller's parallel tables.
  void Build(std::vector<std::array<Point3, 2>> segments) {
    segments_ = std::move(segments);
    order_.resize(segments_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    nodes_.clear();
    if (!segments_.empty()) Make(0, static_cast<int>(segments_.size()));
  }
  bool Empty() const { return segments_.empty(); }
  // The nearest segment to p (its index) and the parameter of the nearest point on it.
  std::pair<int, double> Nearest(const Point3& p) const {
    int best = -1;
    double bestS = 0.0, bestD = std::numeric_limits<double>::infinity();
    // The search starts at node 0, the root, so the tree must not be empty; Run checks Empty()
    // first.
    std::vector<int> stack{0};
    while (!stack.empty()) {
      const Node& n = nodes_[static_cast<std::size_t>(stack.back())];
      stack.pop_back();
      // Boxes at exactly the best distance are still opened, because they may hold an equally near
      // segment with a lower index.
      if (BoxDistance2(n, p) > bestD) continue;
      if (n.left < 0) {
        for (int k = n.first; k < n.first + n.count; ++k) {
          const int i = order_[static_cast<std::size_t>(k)];
          const auto& s = segments_[static_cast<std::size_t>(i)];
          const double t = ClosestOnSegment(s[0], s[1], p);
          const Point3 q{s[0][0] + t * (s[1][0] - s[0][0]), s[0][1] + t * (s[1][1] - s[0][1]),
                         s[0][2] + t * (s[1][2] - s[0][2])};
          const double d = Dot(Sub(q, p), Sub(q, p));
          // Distances are compared squared. On a tie the lower index wins, so the answer does not
          // depend on the order in which the tree is walked.
          if (d < bestD || (d == bestD && i < best)) {
            bestD = d;
            best = i;
            bestS = t;
          }
        }
        continue;
      }
      const double dl = BoxDistance2(nodes_[static_cast<std::size_t>(n.left)], p);
      const double dr = BoxDistance2(nodes_[static_cast<std::size_t>(n.right)], p);
      // The nearer child is searched first (pushed last).
      if (dl <= dr) {
        stack.push_back(n.right);
        stack.push_back(n.left);
      } else {
        stack.push_back(n.left);
        stack.push_back(n.right);
      }
    }
    return {best, bestS};
  }

 private:
  // A node covers the range first .. first + count - 1 of order_; left stays -1 in a leaf.
  struct Node {
    Point3 lo, hi;
    int first, count, left = -1, right = -1;
  };
  static double BoxDistance2(const Node& n, const Point3& p) {
    double d = 0.0;
    for (int k = 0; k < 3; ++k) {
      // Each axis adds only what p lies outside the box: for a box from 0 to 2 and p at 5 that is
      // 3, adding 9; inside it adds nothing.
      const double e = std::max({n.lo[k] - p[k], 0.0, p[k] - n.hi[k]});
      d += e * e;
    }
    return d;
  }
  // Builds the node for a range of order_, then its two halves by recursion, and returns its index
  // in nodes_.
  int Make(int first, int count) {
    const int index = static_cast<int>(nodes_.size());
    // The slot is taken before the children are made, which puts the root at 0. The node itself is
    // filled in a local and stored at the end, since the recursion grows nodes_ and could leave a
    // reference into it dangling.
    nodes_.push_back({});
    Node n;
    n.first = first;
    n.count = count;
    n.lo = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity()};
    n.hi = {-n.lo[0], -n.lo[1], -n.lo[2]};
    // Bounds of the middles, kept apart from the node's box: they choose the split axis, while the
    // box must enclose whole segments.
    Point3 clo = n.lo, chi = n.hi;
    for (int k = first; k < first + count; ++k) {
      const auto& s = segments_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
      for (int c = 0; c < 3; ++c) {
        n.lo[c] = std::min({n.lo[c], s[0][c], s[1][c]});
        n.hi[c] = std::max({n.hi[c], s[0][c], s[1][c]});
        const double m = (s[0][c] + s[1][c]) / 2.0;
        clo[c] = std::min(clo[c], m);
        chi[c] = std::max(chi[c], m);
      }
    }
    if (count > 4) {
      int axis = 0;
      for (int c = 1; c < 3; ++c)
        if (chi[c] - clo[c] > chi[axis] - clo[axis]) axis = c;
      // Splitting by count leaves neither half empty even when all middles coincide, so the
      // recursion ends: 10 segments give 5 and 5, and each 5 gives leaves of 2 and 3.
      const int half = count / 2;
      // A partition around the median is enough, as no full order is needed. Breaking ties by
      // index makes the order strict and total, so the halves hold the same segments each time.
      std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                       [&](int a, int b) {
                         const auto& sa = segments_[static_cast<std::size_t>(a)];
                         const auto& sb = segments_[static_cast<std::size_t>(b)];
                         // The sums are twice the middles and sort the same way.
                         const double ma = sa[0][axis] + sa[1][axis], mb = sb[0][axis] + sb[1][axis];
                         return ma < mb || (ma == mb && a < b);
                       });
      n.left = Make(first, half);
      n.right = Make(first + half, count - half);
    }
    nodes_[static_cast<std::size_t>(index)] = n;
    return index;
  }
  std::vector<std::array<Point3, 2>> segments_;
  std::vector<int> order_;
  std::vector<Node> nodes_;
};

}  // namespace

struct VOQCldProjectionOper::Impl {
  bool withInfos = true, activeOnly = true;
  // A maxDistance of 0 means no limit for polylines; sag is passed on when a body is tessellated.
  double maxDistance = 0.0, sag = 0.0;
  // 0 looks for the nearest place, 2 follows the direction.
  int mode = 0;
  Point3 direction{0.0, 0.0, 1.0};

  // The targets: the cells read (counted), a factory of the operator's own for the copies of
  // topological bodies, and per loaded triangle or segment its cell and number there.
  bool triangles = true;
  // These references keep the cells alive for as long as elements and the last result refer to
  // them.
  std::vector<VOQCldUniCell_var> cells;
  VOQGeoFactoryProtected_var own;
  VOQCldBody* ownBody = nullptr;
  // Entry i belongs to triangle or segment i of the search structure, so elements must grow in
  // step with corners or segmentPoints.
  std::vector<std::pair<int, int>> elements;  // (index in cells, triangle or first point number)
  std::vector<std::array<Point3, 3>> corners;  // per triangle
  std::unique_ptr<VOQMeshDistanceQuery> mesh;
  SegmentTree polylines;
  std::vector<std::array<int, 2>> segmentPoints;  // per segment: its two point numbers

  // The last result.
  bool found = false;
  Point3 result{};
  int index = 0;  // of the triangle or segment met, among those loaded
  // The type is 1 inside a triangle, 2 at a corner or segment end, 3 on a side or within a
  // segment; where numbers that corner, end or side from 1, and is 0 inside a triangle.
  int element = 0, type = 0, where = 0;
  // Weights of the element's corners or ends, adding up to 1 apart from rounding; the third is 0
  // for a segment.
  double position[3] = {0.0, 0.0, 0.0};
  // Not counted itself: it relies on the reference in cells, so it holds only until the next load.
  VOQCldUniCell* cell = nullptr;

  void Clear() {
    cells.clear();
    elements.clear();
    corners.clear();
    segmentPoints.clear();
    mesh.reset();
    polylines.Build({});
    // The last result refers to cells released above, so the getters must fail until a new Run
    // succeeds.
    found = false;
    if (own && ownBody) own->Remove(ownBody);
    ownBody = nullptr;
  }
  // Made on first need and reused until Clear; null when no factory or body could be created.
  VOQCldBody* OwnBody() {
    if (!own) own.Attach(VOQGeoFactoryProtected::CreateFactory());
    if (own && !ownBody) ownBody = own->CreateCldBody();
    return ownBody;
  }
  bool AddPolygon(VOQCldPolygon* polygon, VOQTriangleSoup& soup);
  bool AddScan(VOQCldScan* scan, std::vector<std::array<Point3, 2>>& segments);
  void Describe(const Point3& q);
};

bool VOQCldProjectionOper::Impl::AddPolygon(VOQCldPolygon* polygon, VOQTriangleSoup& soup) {
  const int cellIndex = static_cast<int>(cells.size());
  cells.emplace_back(polygon);
  // Vertices of all polygons share one table. With 100 already there, this cell's vertex 1 becomes
  // index 100, which is base + 1 - 1.
  const int base = static_cast<int>(soup.vertices.size());
  for (int v = 1; v <= polygon->GetNbPoints(0); ++v) {
    Point3 p;
    polygon->GetPoint(v, p.data());
    soup.vertices.push_back(p);
  }
  for (int t = 1; t <= polygon->GetNbTriangles(1); ++t) {
    int c[3];
    // Skipped triangles take no place in the soup, so its numbering can differ from the cell's;
    // elements records the cell's own number t.
    if ((activeOnly && !polygon->IsTriangleActive(t)) || FAILED(polygon->GetTriangle(t, c))) continue;
    soup.triangles.push_back({base + c[0] - 1, base + c[1] - 1, base + c[2] - 1});
    corners.push_back({soup.vertices[static_cast<std::size_t>(base + c[0] - 1)],
                       soup.vertices[static_cast<std::size_t>(base + c[1] - 1)],
                       soup.vertices[static_cast<std::size_t>(base + c[2] - 1)]});
    elements.push_back({cellIndex, t});
  }
  return true;
}

bool VOQCldProjectionOper::Impl::AddScan(VOQCldScan* scan, std::vector<std::array<Point3, 2>>& segments) {
  const int cellIndex = static_cast<int>(cells.size());
  cells.emplace_back(scan);
  // Point numbers start at 1, so 0 means that no point has been kept yet.
  int previous = 0;
  Point3 a{};
  for (int i = 1; i <= scan->GetNbPoints(0); ++i) {
    // Skipping a point bridges the gap: with point 2 of 3 inactive, one segment joins points 1 and
    // 3 and is recorded under number 1. A scan with fewer than two kept points adds no segment.
    if (activeOnly && !scan->IsPointActive(i)) continue;
    Point3 b;
    scan->GetPoint(i, b.data());
    if (previous) {
      segments.push_back({a, b});
      segmentPoints.push_back({previous, i});
      elements.push_back({cellIndex, previous});
    }
    previous = i;
    a = b;
  }
  return true;
}

// Works out the cell, weights and kind of place for q. Run must have set index first, and q must
// be the point found on that element.
void VOQCldProjectionOper::Impl::Describe(const Point3& q) {
  const double tol = VOQCldTolerance::TolG0(nullptr);
  const auto [cellIndex, number] = elements[static_cast<std::size_t>(index)];
  element = number;
  cell = cells[static_cast<std::size_t>(cellIndex)];
  if (triangles) {
    const auto& c = corners[static_cast<std::size_t>(index)];
    const Point3 v0 = Sub(c[1], c[0]), v1 = Sub(c[2], c[0]), v2 = Sub(q, c[0]);
    const double d00 = Dot(v0, v0), d01 = Dot(v0, v1), d11 = Dot(v1, v1), d20 = Dot(v2, v0), d21 = Dot(v2, v1);
    // Solves q - c0 = b * v0 + g * v1 by least squares. For corners (0,0,0), (2,0,0), (0,2,0) and
    // q = (1,0.5,0), det is 16, b = 8/16 = 0.5 and g = 4/16 = 0.25, which leaves 0.25 for the
    // first corner.
    const double det = d00 * d11 - d01 * d01;
    double b = 0.0, g = 0.0;
    // In a triangle without area det is 0; b and g then stay 0 and the first corner gets the full
    // weight.
    if (det > 0.0) {
      b = (d11 * d20 - d01 * d21) / det;
      g = (d00 * d21 - d01 * d20) / det;
    }
    position[0] = 1.0 - b - g;
    position[1] = b;
    position[2] = g;
    int nearCorner = 0;
    for (int k = 1; k < 3; ++k)
      if (Distance(q, c[static_cast<std::size_t>(k)]) < Distance(q, c[static_cast<std::size_t>(nearCorner)]))
        nearCorner = k;
    int nearSide = 0;
    double sideDistance = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
      const Point3& a = c[static_cast<std::size_t>(k)];
      // Side k runs from corner k to the next, so the third side closes the triangle from corner 3
      // to corner 1.
      const Point3& e = c[static_cast<std::size_t>((k + 1) % 3)];
      const double s = ClosestOnSegment(a, e, q);
      const double d = Distance(q, {a[0] + s * (e[0] - a[0]), a[1] + s * (e[1] - a[1]), a[2] + s * (e[2] - a[2])});
      if (d < sideDistance) {
        sideDistance = d;
        nearSide = k;
      }
    }
    // Corners are tested before sides because a corner also lies on two sides and would otherwise
    // be reported as one of them.
    if (Distance(q, c[static_cast<std::size_t>(nearCorner)]) <= tol) {
      type = 2;
      where = nearCorner + 1;
    } else if (sideDistance <= tol) {
      type = 3;
      where = nearSide + 1;
    } else {
      type = 1;
      where = 0;
    }
  } else {
    const auto& ends = segmentPoints[static_cast<std::size_t>(index)];
    Point3 a, e;
    cell->GetPoint(ends[0], a.data());
    cell->GetPoint(ends[1], e.data());
    const double s = ClosestOnSegment(a, e, q);
    position[0] = 1.0 - s;
    position[1] = s;
    position[2] = 0.0;
    // When both ends are within tolerance the nearer one is reported, and the first on a tie.
    if (Distance(q, a) <= tol || Distance(q, e) <= tol) {
      type = 2;
      where = Distance(q, a) <= Distance(q, e) ? 1 : 2;
    } else {
      type = 3;
      where = 1;
    }
  }
}

VOQCldProjectionOper::VOQCldProjectionOper() : impl_(std::make_unique<Impl>()) {}

// Clear takes the operator's own body out of its factory while the factory is still held.
VOQCldProjectionOper::~VOQCldProjectionOper() { impl_->Clear(); }

// All values are checked before any is stored. The activeOnly and sag settings act while targets
// are loaded and need a new LoadTargets to show; maxDistance acts in the next Run and withInfos in
// GetInfos.
HRESULT VOQCldProjectionOper::SetParameters(bool withInfos, bool activeOnly, double maxDistance, double sag) {
  if (!std::isfinite(maxDistance) || maxDistance < 0.0 || !std::isfinite(sag) || sag < 0.0) return E_INVALIDARG;
  impl_->withInfos = withInfos;
  impl_->activeOnly = activeOnly;
  impl_->maxDistance = maxDistance;
  impl_->sag = sag;
  return S_OK;
}

HRESULT VOQCldProjectionOper::LoadTargets(const VOQListPtrVOQGeometry& targets, bool triangles) {
  Impl& d = *impl_;
  // Each load replaces the former targets; nothing accumulates between calls.
  d.Clear();
  d.triangles = triangles;
  VOQTriangleSoup soup;
  std::vector<std::array<Point3, 2>> segments;
  // Cells of the kind not asked for are passed over silently.
  auto take = [&](VOQCldCell* cell) {
    if (triangles && cell->GetCellType() == VOQCldPolygon::TypeCode)
      d.AddPolygon(static_cast<VOQCldPolygon*>(cell), soup);
    else if (!triangles && cell->GetCellType() == VOQCldScan::TypeCode)
      d.AddScan(static_cast<VOQCldScan*>(cell), segments);
  };
  for (VOQGeometry* g : targets) {
    if (auto* body = dynamic_cast<VOQCldBody*>(g)) {
      VOQListPtrVOQCldCell cells;
      body->GetAllCells(cells, triangles ? VOQCldPolygon::TypeCode : VOQCldScan::TypeCode, 0);
      for (VOQCldCell* c : cells) take(c);
    } else if (auto* cell = dynamic_cast<VOQCldCell*>(g)) {
      // A cell given directly is taken under the same type test as one found in a body.
      take(cell);
    } else if (auto* solid = dynamic_cast<VOQBody*>(g)) {
      // Topological bodies are read through copies held in the operator's own body, so GetInfos
      // later reports the copy's cell and not the solid.
      VOQCldBody* own = d.OwnBody();
      if (!own) continue;
      if (triangles) {
        if (VOQCldPolygon* polygon = VOQCldPolygonServices::Tessellate(solid, own, d.sag, 0.0, 0.0)) {
          own->AddCell(polygon);
          d.AddPolygon(polygon, soup);
        }
        continue;
      }
      for (int i = 1; i <= solid->GetNbDomains(); ++i) {
        auto* wire = dynamic_cast<VOQWire*>(solid->GetDomain(i));
        // Domains that are not wires are skipped. Here d.own cannot be null, since OwnBody has
        // just returned a body made by it.
        VOQCldScan* scan = wire ? d.own->CreateCldScan(own) : nullptr;
        if (!scan) continue;
        for (int v : wire->GetVertices()) {
          VOQMathPoint p;
          solid->GetVertex(v, p);
          scan->AddPoint(p);
        }
        scan->Complete();
        own->AddCell(scan);
        d.AddScan(scan, segments);
      }
    }
  }
  try {
    if (triangles) {
      if (soup.triangles.empty()) throw std::invalid_argument("no triangle");
      d.mesh = std::make_unique<VOQMeshDistanceQuery>(soup);
    } else {
      // Checked before the tree is built: a NaN middle would break the ordering that nth_element
      // relies on.
      for (const auto& s : segments)
        for (const Point3& p : s)
          if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
            throw std::invalid_argument("a point is not finite");
      if (segments.empty()) throw std::invalid_argument("no segment");
      d.polylines.Build(std::move(segments));
    }
  } catch (const std::invalid_argument&) {
    // After a failed load no targets remain, so Run returns E_FAIL until a load succeeds.
    d.Clear();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT VOQCldProjectionOper::SetProjectionMode(int mode) {
  if (mode != 0 && mode != 2) return E_INVALIDARG;
  impl_->mode = mode;
  return S_OK;
}

HRESULT VOQCldProjectionOper::SetProjectionDirection(const VOQMathVector& direction) {
  // The negated comparison rejects a zero vector; the direction is stored with its length as
  // given.
  if (!direction.IsFinite() || !(direction.SquareNorm() > 0.0)) return E_INVALIDARG;
  impl_->direction = {direction.GetX(), direction.GetY(), direction.GetZ()};
  return S_OK;
}

HRESULT VOQCldProjectionOper::Run(const VOQMathPoint& point) {
  Impl& d = *impl_;
  // Cleared first, so that a failed Run cannot leave the previous point readable.
  d.found = false;
  const Point3 p{point.GetX(), point.GetY(), point.GetZ()};
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return E_INVALIDARG;
  VOQMeshDistanceQuery::Options options;
  // The value 0 goes to the mesh query as -1; the polyline branch tests for it on its own.
  options.threshold = d.maxDistance > 0.0 ? d.maxDistance : -1.0;
  if (d.triangles && d.mesh) {
    const VOQMeshDistanceQuery::Hit hit =
        d.mode == 0 ? d.mesh->Nearest(p, options) : d.mesh->AlongLine(p, d.direction, options);
    if (!hit.measured) return E_FAIL;
    d.result = hit.point;
    d.index = hit.triangle;
  } else if (!d.triangles && !d.polylines.Empty() && d.mode == 0) {
    const auto [segment, s] = d.polylines.Nearest(p);
    const auto& ends = d.segmentPoints[static_cast<std::size_t>(segment)];
    const VOQCldUniCell_var& cell = d.cells[static_cast<std::size_t>(d.elements[static_cast<std::size_t>(segment)].first)];
    Point3 a, e;
    // The end points are read again from the cell, and the tree's parameter s then gives the point
    // between them.
    cell->GetPoint(ends[0], a.data());
    cell->GetPoint(ends[1], e.data());
    const Point3 q{a[0] + s * (e[0] - a[0]), a[1] + s * (e[1] - a[1]), a[2] + s * (e[2] - a[2])};
    // The limit is applied after the search and is inclusive: a point exactly at maxDistance still
    // counts.
    if (d.maxDistance > 0.0 && Distance(p, q) > d.maxDistance) return E_FAIL;
    d.result = q;
    d.index = segment;
  } else {
    // Reached without loaded targets, and also for polylines in direction mode, which has no
    // search here.
    return E_FAIL;
  }
  // Describe needs the index stored above; found is set only once the description is complete.
  d.Describe(d.result);
  d.found = true;
  return S_OK;
}

// Returns the number of points given, 0 or 1. Types 1 and 2 yield the same point, and point is
// left untouched when the answer is 0.
int VOQCldProjectionOper::GetResult(int type, VOQMathPoint& point) const {
  if (!impl_->found || (type != 1 && type != 2)) return 0;
  point = VOQMathPoint(impl_->result[0], impl_->result[1], impl_->result[2]);
  return 1;
}

HRESULT VOQCldProjectionOper::GetInfos(double position[3], int& element, VOQCldUniCell*& cell, int& type,
                                       int& where) const {
  const Impl& d = *impl_;
  if (!d.found || !d.withInfos || !position) return E_FAIL;
  for (int k = 0; k < 3; ++k) position[k] = d.position[k];
  element = d.element;
  // No reference is added for the caller; the operator's own one is what keeps the cell loaded.
  cell = d.cell;
  type = d.type;
  where = d.where;
  return S_OK;
}
