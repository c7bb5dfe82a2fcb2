/*
 * Intersects two bodies by collecting witness points of their common inside: sample points of each
 * body strictly within the other, and points where edges of one pierce triangles of the other. Run
 * first copies both bodies into plain arrays, then samples and crosses them in both directions. If
 * there is any witness, the result is a new body given those points as vertices, with no triangles
 * added here; otherwise it stays null. The tests use exact signs without a tolerance.
 */
#include "VOQZEKDynBoolean.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "VOQBody.h"
#include "VOQCivilTopoServices.h"
#include "VOQError.h"
#include "VOQTopData.h"

namespace {
constexpr int kIntersection = 2;

// Zero, and NaN too, give 0, which Crossings treats as no proper crossing.
int Sign(double v) { return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0); }

// Sign of the volume of (a, b, c, d).
int Orient(const VOQMathPoint& a, const VOQMathPoint& b, const VOQMathPoint& c, const VOQMathPoint& d) {
  const double ax = a.GetX() - d.GetX(), ay = a.GetY() - d.GetY(), az = a.GetZ() - d.GetZ();
  const double bx = b.GetX() - d.GetX(), by = b.GetY() - d.GetY(), bz = b.GetZ() - d.GetZ();
  const double cx = c.GetX() - d.GetX(), cy = c.GetY() - d.GetY(), cz = c.GetZ() - d.GetZ();
  // The determinant of the three vectors from d: it changes sign as d passes through the plane of
  // a, b, c, and is zero when the four points are coplanar.
  return Sign(ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx));
}

struct Solid {
  std::vector<VOQMathPoint> points;              // index v - 1
  std::vector<std::array<int, 3>> triangles;     // of the closed shells
  std::vector<std::pair<int, int>> edges;        // each once
};

// Points are copied for all vertices of the body, so that vertex v stays at index v - 1, but
// triangles and edges come from closed shells only.
Solid Gather(VOQBody* body) {
  Solid s;
  for (int v = 1; v <= body->GetNbVertices(); ++v) {
    VOQMathPoint p;
    body->GetVertex(v, p);
    s.points.push_back(p);
  }
  std::set<std::pair<int, int>> edges;
  for (const VOQShell* shell : body->GetClosedShells())
    for (int t : shell->GetTriangles()) {
      int tv[3];
      if (FAILED(body->GetTriangle(t, tv))) continue;
      s.triangles.push_back({tv[0], tv[1], tv[2]});
      // Ordering the ends makes both triangles at an edge give the same pair: (1, 2, 3) and (3, 2,
      // 4) yield five edges, with (2, 3) stored once.
      for (int k = 0; k < 3; ++k) edges.insert(std::minmax(tv[k], tv[(k + 1) % 3]));
    }
  s.edges.assign(edges.begin(), edges.end());
  return s;
}

// A cheap rejection before the determinants. The comparisons are strict, so boxes that merely
// touch are still examined.
bool BoxesApart(const VOQMathPoint& p, const VOQMathPoint& q, const VOQMathPoint& a, const VOQMathPoint& b,
                const VOQMathPoint& c) {
  auto apart = [](double p0, double p1, double a0, double a1, double a2) {
    return std::max(p0, p1) < std::min({a0, a1, a2}) || std::min(p0, p1) > std::max({a0, a1, a2});
  };
  return apart(p.GetX(), q.GetX(), a.GetX(), b.GetX(), c.GetX()) ||
         apart(p.GetY(), q.GetY(), a.GetY(), b.GetY(), c.GetY()) ||
         apart(p.GetZ(), q.GetZ(), a.GetZ(), b.GetZ(), c.GetZ());
}

// Points where edges of `from` cross the inside of triangles of `to`.
void Crossings(const Solid& from, const Solid& to, std::vector<VOQMathPoint>& witnesses) {
  for (const auto& [i, j] : from.edges) {
    const VOQMathPoint& p = from.points[static_cast<std::size_t>(i - 1)];
    const VOQMathPoint& q = from.points[static_cast<std::size_t>(j - 1)];
    for (const auto& t : to.triangles) {
      const VOQMathPoint& a = to.points[static_cast<std::size_t>(t[0] - 1)];
      const VOQMathPoint& b = to.points[static_cast<std::size_t>(t[1] - 1)];
      const VOQMathPoint& c = to.points[static_cast<std::size_t>(t[2] - 1)];
      if (BoxesApart(p, q, a, b, c)) continue;
      const int sp = Orient(a, b, c, p), sq = Orient(a, b, c, q);
      // An end in the triangle's plane, or both ends on one side, is no crossing.
      if (sp == 0 || sq == 0 || sp == sq) continue;
      const int s1 = Orient(p, q, a, b), s2 = Orient(p, q, b, c), s3 = Orient(p, q, c, a);
      // The line through p and q passes inside the triangle only if it has all three sides on the
      // same hand. A zero means that it meets the line of a side, so hits on the border are left
      // out.
      if (s1 == 0 || s1 != s2 || s2 != s3) continue;
      // The crossing point, by the distances of p and q to the triangle's plane.
      const VOQMathVector n = (b - a).Cross(c - a);
      const double dp = n.Dot(p - a), dq = n.Dot(q - a);
      // The ends are on opposite sides, so dp and dq differ in sign and the divisor is their total
      // distance. With dp = 3 and dq = -1 the point is 3/4 of the way from p to q.
      witnesses.push_back(p + (q - p) * (dp / (dp - dq)));
    }
  }
}
}  // namespace

VOQZEKDynBoolean::VOQZEKDynBoolean(VOQGeoFactory* factory, VOQTopData* topData, int type, VOQBody* first,
                                   VOQBody* second)
    : factory_(factory), topData_(topData), type_(type), first_(first), second_(second) {}

VOQZEKDynBoolean::~VOQZEKDynBoolean() = default;

void VOQZEKDynBoolean::Run() {
  // Thrown before result_ is touched, so an unsupported type leaves an earlier result in place.
  if (type_ != kIntersection) throw VOQError("Boolean operation: only the intersection (type 2) is available");
  result_ = nullptr;
  // With a body or the factory absent, the result stays null and nothing is reported to topData_.
  if (!first_ || !second_ || !factory_) return;
  const Solid a = Gather(first_), b = Gather(second_);
  std::vector<VOQMathPoint> witnesses;
  // Vertices, edge midpoints and triangle centroids of each body strictly inside the other:
  // the midpoints and centroids find the common inside of bodies whose faces lie in common
  // planes (zones extruded over the same heights), where no vertex or crossing does.
  auto inside = [this](const VOQMathPoint& p, VOQBody* other) {
    return VOQCivilTopoServices::PointInBody(factory_, topData_, p, other) == VOQCivilTopoServices::PointInBodyInside;
  };
  // Each solid is paired with the body it is tested against, never its own: a's samples against
  // second_, then b's against first_.
  for (const auto& [solid, other] : {std::pair{&a, second_}, std::pair{&b, first_}}) {
    auto at = [solid](int v) -> const VOQMathPoint& { return solid->points[static_cast<std::size_t>(v - 1)]; };
    for (const VOQMathPoint& p : solid->points)
      if (inside(p, other)) witnesses.push_back(p);
    for (const auto& [i, j] : solid->edges) {
      const VOQMathPoint mid = at(i) + (at(j) - at(i)) * 0.5;
      if (inside(mid, other)) witnesses.push_back(mid);
    }
    for (const auto& t : solid->triangles) {
      const VOQMathPoint centroid = at(t[0]) + ((at(t[1]) - at(t[0])) + (at(t[2]) - at(t[0]))) * (1.0 / 3.0);
      if (inside(centroid, other)) witnesses.push_back(centroid);
    }
  }
  // Both directions are needed: an edge of one body can pierce a face of the other while no edge
  // of the other pierces anything.
  Crossings(a, b, witnesses);
  Crossings(b, a, witnesses);
  if (!witnesses.empty()) {
    result_ = VOQBody::Create(factory_);
    if (!result_) throw VOQError("Boolean operation: no result body could be made");
    // Witnesses go in as found; this loop does not merge points that coincide.
    for (const VOQMathPoint& p : witnesses) result_->AddVertex(p);
  }
  // Reached with a null result as well, when no witness was found.
  if (topData_) topData_->Report("VOQZEKDynBoolean", result_);
}
