/*
 * Follows a drop downhill over a triangulated terrain and records its route as segments. The
 * constructor works out one slope per used triangle, and each trace only reads that table and the
 * flow model. Trace and TraceFromVertex turn the start into a State, then Run feeds it to a Walk
 * until its kind is Done. Each step looks only at the current State: a face leads to an edge or
 * vertex, an edge to the next face or a vertex, and a vertex to a face, another vertex or the end.
 * Segments gather in a local path that replaces the caller's only on success.
 */
#include "VOQTinDropTracer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Position = VOQTinFlowModel::Position;

inline double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

std::shared_ptr<const VOQPolyMeshElement> VertexElement(int v) {
  return std::make_shared<const VOQPolyMeshElement>(VOQPolyMeshElement{VOQPolyMeshElement::Vertex, v, 0});
}
// The ends are stored in ascending order, so an edge gives the same element from either side: (7,
// 3) and (3, 7) both become 3, 7.
std::shared_ptr<const VOQPolyMeshElement> EdgeElement(int a, int b) {
  return std::make_shared<const VOQPolyMeshElement>(VOQPolyMeshElement{VOQPolyMeshElement::Edge, std::min(a, b), std::max(a, b)});
}

}  // namespace

VOQTinDropTracer::VOQTinDropTracer(std::shared_ptr<const VOQTinFlowModel> model, double resolution)
    : model_(std::move(model)), resolution_(resolution > 0.0 ? resolution : 0.0) {
  // The parameter has been moved from by now, so the model is read through the member; it must not
  // be null.
  const VOQTinFlowModel& m = *model_;
  // Triangle numbers start at 1, so slot 0 is spare and the slots of unused triangles keep a
  // default slope.
  faces_.resize(static_cast<std::size_t>(m.GetNbTriangles()) + 1);
  for (int t = 1; t <= m.GetNbTriangles(); ++t) {
    if (!m.IsTriangleUsed(t)) continue;
    const std::array<int, 3>& c = m.GetTriangle(t);
    faces_[t] = VOQTinFaceSlope::Of(m.GetPosition(c[0]), m.GetPosition(c[1]), m.GetPosition(c[2]), resolution_);
  }
}

// Scans the triangles around a for one that also has b. A result of 0 means that none has been
// found, which is why best == 0 accepts the first match.
int VOQTinDropTracer::EdgeTriangle(int a, int b) const {
  int best = 0;
  for (int t : model_->GetIncidentTriangles(a)) {
    const std::array<int, 3>& c = model_->GetTriangle(t);
    if ((c[0] == b || c[1] == b || c[2] == b) && (best == 0 || t < best)) best = t;
  }
  return best;
}

// One drop: the current state and the path being written.
class VOQTinDropTracer::Walk {
 public:
  // The walk keeps references to the tracer and the path, so both must outlive it. With 5 vertices
  // and 4 triangles the budget is 36: Step refuses once the path holds 37 segments, or on its 73rd
  // call.
  Walk(const VOQTinDropTracer& tracer, VOQPolyDropPath& path)
      : tr_(tracer), m_(*tracer.model_), path_(path),
        budget_(4 * (static_cast<std::size_t>(m_.GetNbVertices()) + static_cast<std::size_t>(m_.GetNbTriangles()))) {}

  // Advances one step; false when the budget is spent: more segments than 4 (V + T), or
  // (without a segment) twice as many steps.
  bool Step(State& s) {
    if (path_.size() > budget_ || ++steps_ > 2 * budget_) return false;
    switch (s.kind) {
      case State::Face:
        FromFace(s);
        break;
      case State::Edge:
        FromEdge(s);
        break;
      case State::Vertex:
        FromVertex(s);
        break;
      case State::Done:
        break;
    }
    return true;
  }

  // Reads only the model and leaves the path alone, so the trace methods can also use it to make a
  // start state.
  State AtVertex(int v) const {
    State s;
    s.kind = State::Vertex;
    s.v = v;
    const Position& p = m_.GetPosition(v);
    s.p = {p.x, p.y};
    s.z = p.z;
    s.element = VertexElement(v);
    return s;
  }

 private:
  // Appends the segment from `from` to `to` over triangle t (nothing for a zero length).
  void Emit(const State& from, State& to, int t) {
    // Interpolated heights can rise slightly through rounding, so the new point is held to the
    // previous z. This changes the caller's state too, and so carries on into later segments.
    to.z = std::min(to.z, from.z);
    if (from.p.x == to.p.x && from.p.y == to.p.y && from.z == to.z) return;
    VOQPolyDropSegment seg;
    seg.a = VOQMathPoint(from.p.x, from.p.y, from.z);
    seg.aElement = from.element;
    seg.b = VOQMathPoint(to.p.x, to.p.y, to.z);
    seg.bElement = to.element;
    seg.triangle = t;
    path_.push_back(std::move(seg));
  }

  // Moves along an edge or a flat to vertex w.
  void ToVertex(State& s, int w, int t) {
    // The segment needs the old state as its start, so s is replaced only after Emit.
    State next = AtVertex(w);
    Emit(s, next, t);
    s = next;
  }

  int LowestKeyCorner(int t) const { return m_.GetLowestVertex(t); }

  // The point at parameter mu along the edge from a to b, on the terrain.
  State OnEdge(int t, int k, int a, int b, double mu) const {
    const Position &pa = m_.GetPosition(a), &pb = m_.GetPosition(b);
    State s;
    s.kind = State::Edge;
    s.t = t;
    s.k = k;
    s.p = {pa.x + mu * (pb.x - pa.x), pa.y + mu * (pb.y - pa.y)};
    s.z = pa.z + mu * (pb.z - pa.z);
    s.element = EdgeElement(a, b);
    return s;
  }

  // Finds the exit from how fast each barycentric coordinate falls, as coordinate i reaches zero
  // on the edge facing corner i. For corners (0,0), (4,0), (0,4), point (1,1) and descent (-1,0),
  // coordinate 1 is 0.25 and falls by 0.25 per unit, so the drop leaves at (0,1), on the edge from
  // corner 2 to corner 0.
  void FromFace(State& s) {
    const int t = s.t;
    const VOQTinFaceSlope& f = tr_.faces_[t];
    if (f.kind != VOQTinFaceSlope::Sloped) {
      ToVertex(s, LowestKeyCorner(t), t);
      return;
    }
    const std::array<int, 3>& c = m_.GetTriangle(t);
    const Position* p[3] = {&m_.GetPosition(c[0]), &m_.GetPosition(c[1]), &m_.GetPosition(c[2])};
    const double dx = -f.gx, dy = -f.gy;
    // Twice the signed area. Dividing by it cancels the winding, so clockwise and counterclockwise
    // triangles give the same coordinates.
    const double area2 = Cross(p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[2]->x - p[0]->x, p[2]->y - p[0]->y);
    // Barycentric coordinates of the point and their rates along the descent.
    double lambda[3], rate[3];
    for (int i = 0; i < 3; ++i) {
      const Position& a = *p[(i + 1) % 3];
      const Position& b = *p[(i + 2) % 3];
      lambda[i] = Cross(a.x - s.p.x, a.y - s.p.y, b.x - s.p.x, b.y - s.p.y) / area2;
      rate[i] = Cross(b.x - a.x, b.y - a.y, dx, dy) / area2;
    }
    int exit = -1;
    double along = std::numeric_limits<double>::infinity();
    for (int i = 0; i < 3; ++i)
      if (rate[i] < 0.0) {
        // A point that rounding has put just outside has a negative coordinate; counting it as
        // zero makes it leave at once instead of stepping backwards.
        const double si = std::max(0.0, lambda[i]) / -rate[i];
        if (si < along) {
          along = si;
          exit = i;
        }
      }
    if (exit < 0) {
      ToVertex(s, LowestKeyCorner(t), t);
      return;
    }
    // The exit lies on the edge facing corner `exit`: local edge k, from corner k to k + 1.
    const int k = (exit + 1) % 3;
    const int a = c[k], b = c[(k + 1) % 3];
    const double x = s.p.x + along * dx, y = s.p.y + along * dy;
    const Position &pa = m_.GetPosition(a), &pb = m_.GetPosition(b);
    const double ex = pb.x - pa.x, ey = pb.y - pa.y;
    const double len2 = ex * ex + ey * ey;
    // Projecting onto the edge removes the rounding left in x and y; in the example above mu is 12
    // / 16 = 0.75.
    const double mu = std::clamp(((x - pa.x) * ex + (y - pa.y) * ey) / len2, 0.0, 1.0);
    const double len = std::sqrt(len2);
    // The comparison includes equality, so an exit exactly at a corner becomes a vertex even when
    // the resolution is 0. If both ends are within the resolution, a wins.
    if (mu * len <= tr_.resolution_) {
      ToVertex(s, a, t);
      return;
    }
    if ((1.0 - mu) * len <= tr_.resolution_) {
      ToVertex(s, b, t);
      return;
    }
    State next = OnEdge(t, k, a, b, mu);
    Emit(s, next, t);
    s = next;
  }

  // Arrived on edge k of face t from face t.
  void FromEdge(State& s) {
    const int t = s.t, k = s.k;
    const std::array<int, 3>& c = m_.GetTriangle(t);
    const int a = c[k], b = c[(k + 1) % 3];
    const int g = m_.GetTwin(t, k);
    if (g != 0 && tr_.faces_[g].kind == VOQTinFaceSlope::Sloped) {
      // Does face g descend away from the edge, into g?
      const std::array<int, 3>& cg = m_.GetTriangle(g);
      // The corner of g that is not on the shared edge; it shows which side of the edge g lies on.
      const int third = cg[0] != a && cg[0] != b ? cg[0] : (cg[1] != a && cg[1] != b ? cg[1] : cg[2]);
      const Position &pa = m_.GetPosition(a), &pb = m_.GetPosition(b), &pc = m_.GetPosition(third);
      double nx = -(pb.y - pa.y), ny = pb.x - pa.x;
      if (nx * (pc.x - pa.x) + ny * (pc.y - pa.y) < 0.0) nx = -nx, ny = -ny;
      const VOQTinFaceSlope& fg = tr_.faces_[g];
      // The normal points into g, so a positive product means that the descent enters it. A
      // descent parallel to the edge gives zero and is treated as a channel.
      if (-fg.gx * nx - fg.gy * ny > 0.0) {
        // Only the face changes: position, z and element stay those of the edge point, where the
        // next segment starts.
        s.kind = State::Face;
        s.t = g;
        return;
      }
    }
    // A channel: down the edge to its lower end.
    const double za = m_.GetPosition(a).z, zb = m_.GetPosition(b).z;
    const int lower = za < zb ? a : (zb < za ? b : (m_.IsKeyLess(a, b) ? a : b));
    // A channel borders two faces, so its segment records the lower triangle number; on the
    // boundary that is t itself.
    ToVertex(s, lower, g != 0 ? std::min(t, g) : t);
  }

  void FromVertex(State& s) {
    const int v = s.v;
    const Position& pv = m_.GetPosition(v);
    // The steepest way down: kind 0 an edge to `to`, kind 1 a face `to`.
    double best = 0.0;
    int bestKind = -1, bestTo = 0;
    // An edge shared by two triangles is offered twice, but the second offer is an exact tie and
    // changes nothing.
    const auto offer = [&](double slope, int kind, int to) {
      if (bestKind < 0 || slope > best || (slope == best && (kind < bestKind || (kind == bestKind && to < bestTo)))) {
        best = slope;
        bestKind = kind;
        bestTo = to;
      }
    };
    for (int t : m_.GetIncidentTriangles(v)) {
      const std::array<int, 3>& c = m_.GetTriangle(t);
      const int corner = c[0] == v ? 0 : (c[1] == v ? 1 : 2);
      const int n1 = c[(corner + 1) % 3], n2 = c[(corner + 2) % 3];
      for (int w : {n1, n2}) {
        const Position& q = m_.GetPosition(w);
        if (!(q.z < pv.z)) continue;
        const double plan = std::hypot(q.x - pv.x, q.y - pv.y);
        // A neighbour straight below has no plan distance; its infinite slope beats every face and
        // every edge of finite slope. Otherwise a drop of 2 over a plan length of 5 gives 0.4,
        // which loses to a face of slope 0.5.
        offer(plan > 0.0 ? (pv.z - q.z) / plan : std::numeric_limits<double>::infinity(), 0, w);
      }
      const VOQTinFaceSlope& f = tr_.faces_[t];
      if (f.kind != VOQTinFaceSlope::Sloped) continue;
      const Position &p1 = m_.GetPosition(n1), &p2 = m_.GetPosition(n2);
      double ux = p1.x - pv.x, uy = p1.y - pv.y, wx = p2.x - pv.x, wy = p2.y - pv.y;
      // Puts the two sides in counterclockwise order, so the two cross products below test the
      // wedge whatever the triangle's winding.
      if (Cross(ux, uy, wx, wy) < 0.0) std::swap(ux, wx), std::swap(uy, wy);
      const double g = std::hypot(f.gx, f.gy);
      const double dx = -f.gx / g, dy = -f.gy / g;
      // Strictly inside the wedge: a direction along one of its edges is that edge's.
      const double margin = 1e-12;
      if (Cross(ux, uy, dx, dy) > margin * std::hypot(ux, uy) && Cross(dx, dy, wx, wy) > margin * std::hypot(wx, wy))
        offer(g, 1, t);
    }
    if (bestKind == 0) {
      ToVertex(s, bestTo, tr_.EdgeTriangle(v, bestTo));
    } else if (bestKind == 1) {
      s.kind = State::Face;
      s.t = bestTo;
    } else if (const int next = m_.GetSuccessor(v)) {
      ToVertex(s, next, tr_.EdgeTriangle(v, next));
    } else {
      // No way down and no successor: the drop ends here, and Run's loop stops.
      s.kind = State::Done;
    }
  }

  const VOQTinDropTracer& tr_;
  const VOQTinFlowModel& m_;
  VOQPolyDropPath& path_;
  std::size_t budget_;
  std::size_t steps_ = 0;
};

HRESULT VOQTinDropTracer::Run(State start, VOQPolyDropPath& path) const {
  // A failed walk returns before the assignment below, so the caller's path stays as it was.
  VOQPolyDropPath out;
  Walk walk(*this, out);
  State s = std::move(start);
  while (s.kind != State::Done)
    if (!walk.Step(s)) return E_FAIL;
  path = std::move(out);
  return S_OK;
}

HRESULT VOQTinDropTracer::TraceFromVertex(int v, VOQPolyDropPath& path) const {
  if (!model_->IsVertexUsed(v)) return E_INVALIDARG;
  VOQPolyDropPath scratch;
  return Run(Walk(*this, scratch).AtVertex(v), path);
}

HRESULT VOQTinDropTracer::Trace(const VOQMathPoint& q, int triangle, double tolerance, VOQPolyDropPath& path) const {
  const VOQTinFlowModel& m = *model_;
  if (!m.IsTriangleUsed(triangle) || !q.IsFinite()) return E_INVALIDARG;
  const std::array<int, 3>& c = m.GetTriangle(triangle);
  const Position* p[3] = {&m.GetPosition(c[0]), &m.GetPosition(c[1]), &m.GetPosition(c[2])};
  const double x = q.GetX(), y = q.GetY();
  // The nearest point of the triangle's plan: a corner, an edge, or the point itself inside.
  int corner = -1, edge = -1;
  double best = std::numeric_limits<double>::infinity(), bestMu = 0.0;
  for (int k = 0; k < 3; ++k) {
    const Position &a = *p[k], &b = *p[(k + 1) % 3];
    const double ex = b.x - a.x, ey = b.y - a.y, len2 = ex * ex + ey * ey;
    // An edge with no plan length counts as its first end, which avoids a division by zero.
    const double mu = len2 > 0.0 ? std::clamp(((x - a.x) * ex + (y - a.y) * ey) / len2, 0.0, 1.0) : 0.0;
    const double d = std::hypot(a.x + mu * ex - x, a.y + mu * ey - y);
    if (d < best) {
      best = d;
      edge = k;
      bestMu = mu;
    }
  }
  const double area2 = Cross(p[1]->x - p[0]->x, p[1]->y - p[0]->y, p[2]->x - p[0]->x, p[2]->y - p[0]->y);
  // A triangle with no plan area has no inside, so a start on it must pass the tolerance test and
  // is moved to its nearest edge.
  bool inside = area2 != 0.0;
  for (int k = 0; k < 3 && inside; ++k) {
    const Position &a = *p[k], &b = *p[(k + 1) % 3];
    // Multiplying by the signed area makes the test independent of winding; zero, a point on the
    // edge line, counts as inside.
    inside = Cross(b.x - a.x, b.y - a.y, x - a.x, y - a.y) * area2 >= 0.0;
  }
  if (!inside && best > tolerance) return E_INVALIDARG;
  VOQPolyDropPath scratch;
  Walk walk(*this, scratch);
  for (int k = 0; k < 3; ++k)
    if (std::hypot(p[k]->x - x, p[k]->y - y) <= resolution_) corner = k;
  // Corners are tried before edges, since a point near a corner is also near two edges and must
  // start from the whole star of that vertex.
  if (corner >= 0) return Run(walk.AtVertex(c[corner]), path);
  const Position &a = *p[edge], &b = *p[(edge + 1) % 3];
  State s;
  // An edge start is also a Face state. If the face descends out through that edge, the first step
  // is about zero long and hands over to FromEdge, which tries the neighbour.
  s.kind = State::Face;
  s.t = triangle;
  if (best <= resolution_ || !inside) {
    // On edge `edge` (or brought back to it from just outside).
    s.p = {a.x + bestMu * (b.x - a.x), a.y + bestMu * (b.y - a.y)};
    s.z = a.z + bestMu * (b.z - a.z);
    s.element = EdgeElement(c[edge], c[(edge + 1) % 3]);
  } else {
    const VOQTinFaceSlope& f = faces_[triangle];
    s.p = {x, y};
    // The height comes from the face's plane: with z 10 at the first corner, gradient (-0.5, 0)
    // and an x offset of 4, z is 8. A Vertical face takes its lowest corner's z instead.
    s.z = f.kind == VOQTinFaceSlope::Vertical ? std::min({p[0]->z, p[1]->z, p[2]->z})
                                               : p[0]->z + f.gx * (x - p[0]->x) + f.gy * (y - p[0]->y);
  }
  return Run(std::move(s), path);
}
