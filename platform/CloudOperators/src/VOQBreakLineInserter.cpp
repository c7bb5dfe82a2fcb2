#include "VOQBreakLineInserter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include "VOQPlanTriangulation.h"

namespace {
using Point = VOQBreakLineInserter::Point;
using Point2 = VOQPlanTriangulation::Point2;
using Kind = VOQPlanTriangulation::Location::Kind;

double dist2(const Point2& a, const Point2& b) {
  const double dx = a[0] - b[0], dy = a[1] - b[1];
  return dx * dx + dy * dy;
}

// The working state of one insertion: the triangulation and the 3-D vertices in step with it.
struct Edit {
  VOQPlanTriangulation tri;
  std::vector<Point> vertices;
  double tol;
  bool delaunay;
  std::vector<int> fan;         // scratch
  int hint = -1;
  // Constrained edge (key of its two vertices) -> the vertex a later split put on it, so that
  // the chains of earlier lines can be told through the vertices added on them.
  std::unordered_map<std::uint64_t, int> splitAt;
};

std::uint64_t edgeKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
}

// The chain from a to b as it stands now: b, or the chains through the vertices that split a-b.
void expandChain(const Edit& e, int a, int b, std::vector<int>& out) {
  const auto it = e.splitAt.find(edgeKey(a, b));
  if (it == e.splitAt.end()) {
    out.push_back(b);
    return;
  }
  expandChain(e, a, it->second, out);
  expandChain(e, it->second, b, out);
}

// The segment being inserted, in plan, with the line's z at both ends.
struct Segment {
  Point2 p, q;
  double zp, zq;
  double len2;  // squared plan length

  double param(const Point2& x) const {
    return ((x[0] - p[0]) * (q[0] - p[0]) + (x[1] - p[1]) * (q[1] - p[1])) / len2;
  }
  double zAt(double s) const { return zp + std::clamp(s, 0.0, 1.0) * (zq - zp); }
  Point2 at(double s) const { return {p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1])}; }
};

int newVertex(Edit& e, const Point2& x, double z) {
  const int v = e.tri.addVertex(x);
  e.vertices.push_back({x[0], x[1], z});
  return v;
}

// The vertex at point p (inserted, or an existing one within the tolerance, which then takes
// p's z), or -1 when p lies outside the mesh.
int vertexAt(Edit& e, const Point& p) {
  const Point2 x{p[0], p[1]};
  const auto at = e.tri.locate(x, e.hint);
  if (at.kind == Kind::Outside) return -1;
  e.hint = at.triangle;
  const int existing =
      at.kind == Kind::Vertex ? e.tri.vertex(at.triangle)[at.index] : e.tri.nearestVertex(x, at.triangle, e.tol);
  if (existing >= 0) {
    e.vertices[existing][2] = p[2];
    return existing;
  }
  const int v = newVertex(e, x, p[2]);
  if (at.kind == Kind::Edge) {
    const auto& T = e.tri.vertex(at.triangle);
    const int a = T[(at.index + 1) % 3], b = T[(at.index + 2) % 3];
    if (e.tri.isConstrained(a, b)) e.splitAt[edgeKey(a, b)] = v;
  }
  e.tri.insert(v, at);
  if (e.delaunay) e.tri.restoreDelaunay(v);
  return v;
}

// Splits the edge opposite slot i of triangle t at plan point x (near that edge, at parameter
// sx of the segment). When x lies within the tolerance of an end of the edge that is further
// along the segment than sMin, or when the split would leave a triangle that does not turn
// strictly counter-clockwise, answers the end nearer to x instead. `isNew` tells which.
int splitOrSnap(Edit& e, const Segment& seg, double sMin, int t, int i, const Point2& x, double sx, bool& isNew) {
  const auto& T = e.tri.vertex(t);
  const int c = T[i], a = T[(i + 1) % 3], b = T[(i + 2) % 3];
  const Point2 pa = e.tri.plan(a), pb = e.tri.plan(b);
  const double da = dist2(x, pa), db = dist2(x, pb);
  const int nearer = da <= db ? a : b;
  isNew = false;
  if (std::min(da, db) <= e.tol * e.tol && seg.param(e.tri.plan(nearer)) > sMin) return nearer;
  // (c, a, b) becomes (c, a, x) and (c, x, b); the neighbour (d, b, a) becomes (d, b, x), (d, x, a).
  bool valid = e.tri.orientation(c, a, x) > 0 && e.tri.orientation(b, c, x) > 0;
  const int n = e.tri.neighbour(t, i);
  if (valid && n >= 0) {
    const auto& N = e.tri.vertex(n);
    int d = N[0];
    for (int k = 0; k < 3; ++k)
      if (N[k] != a && N[k] != b) d = N[k];
    valid = e.tri.orientation(d, b, x) > 0 && e.tri.orientation(a, d, x) > 0;
  }
  if (!valid) return nearer;
  const int v = newVertex(e, x, seg.zAt(sx));
  if (e.tri.isConstrained(a, b)) e.splitAt[edgeKey(a, b)] = v;
  if (!e.tri.splitEdgeIfValid(t, i, v)) throw std::logic_error("break lines: an edge split checked valid failed");
  isNew = true;
  return v;
}

struct Step {
  enum class Kind { Vertex, Cross, Leave } kind = Kind::Leave;
  int vertex = -1;     // Vertex: the next vertex of the chain
  int triangle = -1;   // Cross: the triangle left through the edge opposite slot `slot`
  int slot = -1;
};

// How the straight line from vertex v towards plan point target leaves v: through a vertex
// lying exactly on it, through the edge opposite v of the triangle holding its direction, or
// out of the mesh.
Step stepFrom(Edit& e, int v, const Point2& target) {
  e.tri.fan(v, e.fan);
  const Point2 pv = e.tri.plan(v);
  const auto ahead = [&](int a) {
    const Point2 pa = e.tri.plan(a);
    return (pa[0] - pv[0]) * (target[0] - pv[0]) + (pa[1] - pv[1]) * (target[1] - pv[1]) > 0.0;
  };
  Step cross;
  for (int t : e.fan) {
    const int s = e.tri.slotOf(t, v);
    const int a = e.tri.vertex(t)[(s + 1) % 3], b = e.tri.vertex(t)[(s + 2) % 3];
    const int oa = e.tri.orientation(v, a, target), ob = e.tri.orientation(v, b, target);
    if (oa == 0 && ahead(a)) return {Step::Kind::Vertex, a, -1, -1};
    if (ob == 0 && ahead(b)) return {Step::Kind::Vertex, b, -1, -1};
    if (oa > 0 && ob < 0) cross = {Step::Kind::Cross, -1, t, s};
  }
  return cross;
}

// Where the segment comes (back) into the mesh after parameter `from` (strictly beyond it by
// more than the tolerance when `fromVertex`): its vertex there, or -1 when it stays outside.
int enter(Edit& e, const Segment& seg, double from, bool fromVertex) {
  struct Event {
    double s;
    int vertex;     // a vertex on the segment, or -1
    int triangle;   // else the boundary edge opposite `slot` of `triangle`, crossed at s
    int slot;
  };
  std::vector<Event> events;
  for (const auto& [a, b, t, i] : e.tri.boundaryEdges()) {
    const Point2 pa = e.tri.plan(a), pb = e.tri.plan(b);
    const int oa = VOQPlanTriangulation::orientationOf(seg.p, seg.q, pa);
    const int ob = VOQPlanTriangulation::orientationOf(seg.p, seg.q, pb);
    if (oa == 0 || ob == 0) {
      // A boundary vertex on the segment's line (each one is reported by both of its edges;
      // the duplicate is harmless).
      if (oa == 0) {
        const double s = seg.param(pa);
        if (s >= 0.0 && s <= 1.0) events.push_back({s, a, -1, -1});
      }
      if (ob == 0) {
        const double s = seg.param(pb);
        if (s >= 0.0 && s <= 1.0) events.push_back({s, b, -1, -1});
      }
      continue;
    }
    if (oa == ob) continue;
    const int op = VOQPlanTriangulation::orientationOf(pa, pb, seg.p);
    const int oq = VOQPlanTriangulation::orientationOf(pa, pb, seg.q);
    if (op == oq) continue;  // both ends of the segment on one side of the edge
    // Crossing parameter from the signed distances of the ends to the edge's line.
    const double ex = pb[0] - pa[0], ey = pb[1] - pa[1];
    const double dp = ex * (seg.p[1] - pa[1]) - ey * (seg.p[0] - pa[0]);
    const double dq = ex * (seg.q[1] - pa[1]) - ey * (seg.q[0] - pa[0]);
    const double s = std::clamp(dp / (dp - dq), 0.0, 1.0);
    events.push_back({s, -1, t, i});
  }
  const double len = std::sqrt(seg.len2);
  const double beyond = fromVertex ? from + e.tol / len : from;
  std::sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.s < y.s; });
  for (std::size_t k = 0; k < events.size(); ++k) {
    const Event& ev = events[k];
    if (fromVertex ? ev.s <= beyond : ev.s < beyond) continue;
    std::size_t m = k + 1;
    while (m < events.size() && events[m].s == ev.s) ++m;
    const double sNext = m < events.size() ? events[m].s : 1.0;
    if (e.tri.locate(seg.at(0.5 * (ev.s + sNext)), e.hint).kind == Kind::Outside) continue;
    if (ev.vertex >= 0) {
      e.vertices[ev.vertex][2] = seg.zAt(seg.param(e.tri.plan(ev.vertex)));
      return ev.vertex;
    }
    bool isNew = false;
    const Point2 x = seg.at(ev.s);
    const int w = splitOrSnap(e, seg, fromVertex ? from : -1.0, ev.triangle, ev.slot, x, ev.s, isNew);
    if (!isNew) e.vertices[w][2] = seg.zAt(seg.param(e.tri.plan(w)));
    if (isNew && e.delaunay) e.tri.restoreDelaunay(w);
    return w;
  }
  return -1;
}

}  // namespace

VOQBreakLineInserter::Result VOQBreakLineInserter::run(const VOQEditableMesh& mesh,
                                                       const std::vector<Polyline>& lines) const {
  if (!std::isfinite(options_.tolerance) || options_.tolerance < 0.0)
    throw std::invalid_argument("break lines: the tolerance must be a finite length of 0 or more");
  for (std::size_t l = 0; l < lines.size(); ++l)
    for (std::size_t k = 0; k < lines[l].size(); ++k)
      for (double c : lines[l][k])
        if (!std::isfinite(c))
          throw std::invalid_argument("break lines: point " + std::to_string(k) + " of line " + std::to_string(l) +
                                      " has a non-finite coordinate");

  std::vector<Point2> plan(mesh.vertices.size());
  for (std::size_t v = 0; v < plan.size(); ++v) plan[v] = {mesh.vertices[v][0], mesh.vertices[v][1]};
  Edit e{VOQPlanTriangulation(std::move(plan), mesh.triangles), mesh.vertices, options_.tolerance,
         options_.restoreDelaunay, {}, -1, {}};
  for (const auto& c : mesh.constrainedEdges) e.tri.constrain(c[0], c[1]);

  Result r;
  r.lines.resize(lines.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Polyline& line = lines[l];
    LineResult& out = r.lines[l];
    out.pointVertex.assign(line.size(), -1);
    if (line.empty()) continue;
    out.pointVertex[0] = vertexAt(e, line[0]);
    bool open = false;  // the last piece ends at the current vertex and may go on
    const auto extend = [&](int from, int to) {
      if (!open || out.pieces.back().back() != from) out.pieces.push_back({from});
      out.pieces.back().push_back(to);
      open = true;
    };
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
      const Point &P = line[k], &Q = line[k + 1];
      const Segment seg{{P[0], P[1]}, {Q[0], Q[1]}, P[2], Q[2], (Q[0] - P[0]) * (Q[0] - P[0]) + (Q[1] - P[1]) * (Q[1] - P[1])};
      const int vQ = vertexAt(e, Q);
      out.pointVertex[k + 1] = vQ;
      int v = out.pointVertex[k];
      if (v == vQ && v >= 0) continue;  // shorter than the tolerance: nothing to join
      if (seg.len2 == 0.0) continue;
      // The walk heads for Q's vertex itself, which may sit within the tolerance of Q.
      const Point2 target = vQ >= 0 ? e.tri.plan(vQ) : seg.q;
      if (v < 0) {
        open = false;
        v = enter(e, seg, 0.0, false);
      }
      // Each step moves along the segment to a vertex met beyond the current one; the guard
      // only stops a walk that would cycle on a broken mesh.
      for (long guard = 4L * e.tri.triangleCount() + 64; v >= 0 && v != vQ; --guard) {
        if (guard <= 0) throw std::logic_error("break lines: the walk along line " + std::to_string(l) + " did not end");
        const Step step = stepFrom(e, v, target);
        int w = -1;
        bool isNew = false;
        if (step.kind == Step::Kind::Vertex) {
          w = step.vertex;
        } else if (step.kind == Step::Kind::Cross) {
          const auto& T = e.tri.vertex(step.triangle);
          const int a = T[(step.slot + 1) % 3], b = T[(step.slot + 2) % 3];
          const Point2 pv = e.tri.plan(v), pa = e.tri.plan(a), pb = e.tri.plan(b);
          // Where the line v -> target crosses a-b: a and b lie strictly on either side of it.
          const double dx = target[0] - pv[0], dy = target[1] - pv[1];
          const double da = dx * (pa[1] - pv[1]) - dy * (pa[0] - pv[0]);
          const double db = dx * (pb[1] - pv[1]) - dy * (pb[0] - pv[0]);
          const double u = std::clamp(da / (da - db), 0.0, 1.0);
          const Point2 x{pa[0] + u * (pb[0] - pa[0]), pa[1] + u * (pb[1] - pa[1])};
          w = splitOrSnap(e, seg, seg.param(pv), step.triangle, step.slot, x, seg.param(x), isNew);
        } else {
          open = false;
          v = enter(e, seg, seg.param(e.tri.plan(v)), true);
          continue;
        }
        if (!isNew) e.vertices[w][2] = w == vQ ? Q[2] : seg.zAt(seg.param(e.tri.plan(w)));
        e.tri.constrain(v, w);
        extend(v, w);
        if (isNew && e.delaunay) e.tri.restoreDelaunay(w);
        v = w;
      }
      if (v < 0) open = false;
    }
  }

  for (LineResult& out : r.lines)
    for (std::vector<int>& piece : out.pieces) {
      std::vector<int> full{piece.front()};
      for (std::size_t k = 1; k < piece.size(); ++k) expandChain(e, piece[k - 1], piece[k], full);
      piece.swap(full);
    }
  r.mesh.vertices = std::move(e.vertices);
  r.mesh.triangles.resize(e.tri.triangleCount());
  for (int t = 0; t < e.tri.triangleCount(); ++t) r.mesh.triangles[t] = e.tri.vertex(t);
  r.mesh.constrainedEdges = e.tri.constrainedEdges();
  return r;
}
