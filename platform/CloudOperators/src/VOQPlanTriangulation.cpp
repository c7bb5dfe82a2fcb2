#include "VOQPlanTriangulation.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include "VOQReserveOnHugePages.h"
#include "VOQUninitialisedAllocator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

inline int exactOrientation(const std::array<double, 2>& a, const std::array<double, 2>& b,
                            const std::array<double, 2>& c) {
  return static_cast<int>(
      CGAL::orientation(Kernel::Point_2(a[0], a[1]), Kernel::Point_2(b[0], b[1]), Kernel::Point_2(c[0], c[1])));
}

inline int next(int i) { return i == 2 ? 0 : i + 1; }
inline int slotIn(const std::array<int, 3>& T, int v) { return T[0] == v ? 0 : T[1] == v ? 1 : T[2] == v ? 2 : -1; }
inline int prev(int i) { return i == 0 ? 2 : i - 1; }

// Number of triangles per location cell aimed at: short walks, few cells without a hint.
constexpr double kTrianglesPerCell = 4.0;
// Longest side of the location grid, in cells.
constexpr int kMaxCellsPerSide = 4096;
}  // namespace

inline std::uint64_t VOQPlanTriangulation::edgeKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

int VOQPlanTriangulation::orientation(int a, int b, int c) const {
  return exactOrientation(plan_[a], plan_[b], plan_[c]);
}

int VOQPlanTriangulation::orientation(int a, int b, const Point2& p) const {
  return exactOrientation(plan_[a], plan_[b], working(p));
}

int VOQPlanTriangulation::orientationOf(const Point2& a, const Point2& b, const Point2& c) {
  return exactOrientation(a, b, c);
}

inline int VOQPlanTriangulation::inCircle(int a, int b, int c, int d) const {
  const auto P = [this](int v) { return Kernel::Point_2(plan_[v][0], plan_[v][1]); };
  return static_cast<int>(CGAL::side_of_oriented_circle(P(a), P(b), P(c), P(d)));
}

VOQPlanTriangulation::VOQPlanTriangulation(std::vector<Point2> plan, const std::vector<Triangle>& triangles,
                                           std::size_t moreVertices, std::size_t moreTriangles)
    : plan_(std::move(plan)) {
  plan_.reserve(plan_.size() + moreVertices);
  VOQReserveOnHugePages(incident_, plan_.size() + moreVertices);
  faces_.reserve(triangles.size() + moreTriangles);
  VOQAdviseHugePages(faces_.data(), faces_.capacity() * sizeof(Face));
  faces_.resize(triangles.size());
  for (std::size_t t = 0; t < triangles.size(); ++t) faces_[t] = {triangles[t], Triangle{-1, -1, -1}};
  const int nv = static_cast<int>(plan_.size());
  const int nt = static_cast<int>(faces_.size());
  std::vector<char> used(plan_.size(), 0);
  for (int t = 0; t < nt; ++t) {
    const Triangle& T = faces_[t].v;
    for (int k = 0; k < 3; ++k) {
      if (T[k] < 0 || T[k] >= nv)
        throw std::invalid_argument("mesh: triangle " + std::to_string(t) + " uses vertex " + std::to_string(T[k]) +
                                    " of " + std::to_string(nv));
      used[T[k]] = 1;
    }
    if (T[0] == T[1] || T[1] == T[2] || T[0] == T[2])
      throw std::invalid_argument("mesh: triangle " + std::to_string(t) + " repeats a vertex");
  }
  for (int v = 0; v < nv; ++v)
    if (used[v] && (!std::isfinite(plan_[v][0]) || !std::isfinite(plan_[v][1])))
      throw std::invalid_argument("mesh: vertex " + std::to_string(v) + " has a non-finite coordinate");

  // Turning sense: all one way, none flat.
  int firstPositive = -1, firstNegative = -1;
  for (int t = 0; t < nt; ++t) {
    const int o = orientation(faces_[t].v[0], faces_[t].v[1], faces_[t].v[2]);
    if (o == 0) throw std::invalid_argument("mesh: triangle " + std::to_string(t) + " is flat in plan");
    if (o > 0 && firstPositive < 0) firstPositive = t;
    if (o < 0 && firstNegative < 0) firstNegative = t;
  }
  if (firstPositive >= 0 && firstNegative >= 0)
    throw std::invalid_argument("mesh: triangles " + std::to_string(firstPositive) + " and " +
                                std::to_string(firstNegative) + " turn opposite ways in plan (folded mesh)");
  if (firstNegative >= 0) {
    mirrored_ = true;
    for (Point2& p : plan_) p[1] = -p[1];
  }

  // Adjacency from directed edges (the edge opposite slot i runs from slot i+1 to slot i+2),
  // grouped by start and by end vertex so that each vertex pairs its incoming edges with its
  // outgoing ones in time linear in its degree.
  std::vector<int> outStart(plan_.size() + 1, 0), inStart(plan_.size() + 1, 0);
  for (int t = 0; t < nt; ++t)
    for (int i = 0; i < 3; ++i) {
      ++outStart[faces_[t].v[next(i)] + 1];
      ++inStart[faces_[t].v[prev(i)] + 1];
    }
  for (int v = 0; v < nv; ++v) {
    outStart[v + 1] += outStart[v];
    inStart[v + 1] += inStart[v];
  }
  std::vector<int> outEdge(static_cast<std::size_t>(nt) * 3), inEdge(static_cast<std::size_t>(nt) * 3);
  {
    std::vector<int> outFill(outStart.begin(), outStart.end() - 1), inFill(inStart.begin(), inStart.end() - 1);
    for (int t = 0; t < nt; ++t)
      for (int i = 0; i < 3; ++i) {
        outEdge[outFill[faces_[t].v[next(i)]]++] = t * 3 + i;
        inEdge[inFill[faces_[t].v[prev(i)]]++] = t * 3 + i;
      }
  }
  const auto from = [this](int he) { return faces_[he / 3].v[next(he % 3)]; };
  const auto to = [this](int he) { return faces_[he / 3].v[prev(he % 3)]; };
  std::vector<int> mark(plan_.size(), -1), markEdge(plan_.size(), -1);
  for (int v = 0; v < nv; ++v) {
    for (int k = outStart[v]; k < outStart[v + 1]; ++k) {
      const int he = outEdge[k], w = to(he);
      if (mark[w] == v)
        throw std::invalid_argument("mesh: triangles " + std::to_string(markEdge[w] / 3) + " and " +
                                    std::to_string(he / 3) +
                                    " run along the same edge the same way (non-manifold or inconsistent mesh)");
      mark[w] = v;
      markEdge[w] = he;
    }
    // An edge u -> v is paired with v -> u.
    for (int k = inStart[v]; k < inStart[v + 1]; ++k) {
      const int he = inEdge[k], u = from(he);
      if (mark[u] == v) faces_[he / 3].n[he % 3] = markEdge[u] / 3;
    }
  }

  incident_.assign(plan_.size(), -1);
  for (int t = 0; t < nt; ++t)
    for (int k = 0; k < 3; ++k) incident_[faces_[t].v[k]] = t;

  // Location grid over the plan box of the used vertices (the region never grows).
  if (nt > 0) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (int v = 0; v < nv; ++v) {
      if (!used[v]) continue;
      x0 = std::min(x0, plan_[v][0]);
      x1 = std::max(x1, plan_[v][0]);
      y0 = std::min(y0, plan_[v][1]);
      y1 = std::max(y1, plan_[v][1]);
    }
    gx0_ = x0;
    gy0_ = y0;
    gw_ = x1 - x0;
    gh_ = y1 - y0;
    buildGrid();
  }
}

inline void VOQPlanTriangulation::buildGrid() {
  const int nt = triangleCount();
  cell_ = std::sqrt(gw_ * gh_ * kTrianglesPerCell / nt);
  cell_ = std::max({cell_, gw_ / kMaxCellsPerSide, gh_ / kMaxCellsPerSide});
  cellInverse_ = 1.0 / cell_;
  nx_ = std::clamp(static_cast<int>(gw_ / cell_) + 1, 1, kMaxCellsPerSide + 1);
  ny_ = std::clamp(static_cast<int>(gh_ / cell_) + 1, 1, kMaxCellsPerSide + 1);
  hint_.assign(static_cast<std::size_t>(nx_) * ny_, -1);
  for (int t = 0; t < nt; ++t) {
    const Triangle& T = faces_[t].v;
    const Point2 c{(plan_[T[0]][0] + plan_[T[1]][0] + plan_[T[2]][0]) / 3.0,
                   (plan_[T[0]][1] + plan_[T[1]][1] + plan_[T[2]][1]) / 3.0};
    hint_[cellOf(c)] = t;
  }
  gridTriangles_ = nt;
}

inline int VOQPlanTriangulation::cellOf(const Point2& w) const {
  // Clamped into the grid: a point beyond the box takes the cell at its edge (the walk or the
  // exact search decides), and no huge quotient is converted to an int.
  const double fx = std::clamp((w[0] - gx0_) * cellInverse_, 0.0, nx_ - 1.0);
  const double fy = std::clamp((w[1] - gy0_) * cellInverse_, 0.0, ny_ - 1.0);
  return static_cast<int>(fy) * nx_ + static_cast<int>(fx);
}

int VOQPlanTriangulation::slotOf(int t, int v) const { return slotIn(faces_[t].v, v); }

void VOQPlanTriangulation::fan(int v, std::vector<int>& out) const {
  out.clear();
  const int t0 = incident_[v];
  if (t0 < 0) return;
  int t = t0;
  do {
    out.push_back(t);
    t = faces_[t].n[next(slotIn(faces_[t].v, v))];
  } while (t >= 0 && t != t0);
  if (t == t0) return;
  // Open fan (boundary vertex): collect the other side, clockwise from t0.
  for (t = faces_[t0].n[prev(slotIn(faces_[t0].v, v))]; t >= 0; t = faces_[t].n[prev(slotIn(faces_[t].v, v))]) out.push_back(t);
}

std::array<int, 2> VOQPlanTriangulation::findEdge(int a, int b) const {
  if (a < 0 || a >= vertexCount() || b < 0 || b >= vertexCount()) return {-1, -1};
  std::vector<int> around;
  fan(a, around);
  for (int t : around) {
    const int s = slotIn(faces_[t].v, a);
    if (faces_[t].v[next(s)] == b) return {t, prev(s)};
    if (faces_[t].v[prev(s)] == b) return {t, next(s)};
  }
  return {-1, -1};
}

void VOQPlanTriangulation::constrain(int a, int b) {
  if (findEdge(a, b)[0] < 0)
    throw std::invalid_argument("mesh: constrained pair (" + std::to_string(a) + ", " + std::to_string(b) +
                                ") is not an edge");
  constrained_.insert(edgeKey(a, b));
}

inline bool VOQPlanTriangulation::constrainedEdge(int a, int b) const {
  return !constrained_.empty() && constrained_.count(edgeKey(a, b)) != 0;
}

bool VOQPlanTriangulation::isConstrained(int a, int b) const { return constrainedEdge(a, b); }

std::vector<std::array<int, 2>> VOQPlanTriangulation::constrainedEdges() const {
  std::vector<std::array<int, 2>> out;
  out.reserve(constrained_.size());
  for (std::uint64_t k : constrained_) out.push_back({static_cast<int>(k >> 32), static_cast<int>(k & 0xFFFFFFFFu)});
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::array<int, 4>> VOQPlanTriangulation::boundaryEdges() const {
  std::vector<std::array<int, 4>> out;
  for (int t = 0; t < triangleCount(); ++t)
    for (int i = 0; i < 3; ++i)
      if (faces_[t].n[i] < 0) out.push_back({faces_[t].v[next(i)], faces_[t].v[prev(i)], t, i});
  return out;
}

void VOQPlanTriangulation::reserve(std::size_t vertices, std::size_t triangles) {
  plan_.reserve(plan_.size() + vertices);
  incident_.reserve(incident_.size() + vertices);
  faces_.reserve(faces_.size() + triangles);
}

int VOQPlanTriangulation::addVertex(const Point2& p) {
  plan_.push_back(working(p));
  incident_.push_back(-1);
  return vertexCount() - 1;
}

inline VOQPlanTriangulation::Location VOQPlanTriangulation::test(int t, const Point2& w) const {
  const Triangle& T = faces_[t].v;
  int o[3];
  for (int i = 0; i < 3; ++i) {
    o[i] = exactOrientation(plan_[T[next(i)]], plan_[T[prev(i)]], w);
    if (o[i] < 0) return {};
  }
  return classify(t, o);
}

inline VOQPlanTriangulation::Location VOQPlanTriangulation::classify(int t, const int o[3]) {
  const int zeros = (o[0] == 0) + (o[1] == 0) + (o[2] == 0);
  if (zeros == 0) return {Location::Kind::Face, t, -1};
  if (zeros == 1) return {Location::Kind::Edge, t, o[0] == 0 ? 0 : o[1] == 0 ? 1 : 2};
  return {Location::Kind::Vertex, t, o[0] != 0 ? 0 : o[1] != 0 ? 1 : 2};
}

VOQPlanTriangulation::Location VOQPlanTriangulation::locate(const Point2& p, int hint) {
  const Point2 w = working(p);
  if (!std::isfinite(w[0]) || !std::isfinite(w[1]) || hint_.empty()) return {};
  // Cells sized for the mesh as it was would hold long walks as it is refined: regrid when it
  // has grown fourfold (amortised O(1) per triangle).
  if (triangleCount() > 4 * gridTriangles_) buildGrid();
  if (hint >= 0 && hint < triangleCount()) {
    const Location at = test(hint, w);
    if (at.kind != Location::Kind::Outside) return canonical(at);
  }
  int t = hint_[cellOf(w)];
  if (t < 0) return canonical(locateExactly(w));

  // Visibility walk from the cell's hint. The point lies strictly beyond the edge a step
  // crossed, seen from the triangle it left, so strictly inside that edge seen from the
  // triangle it enters: that edge is not tested again, and the orientations of the last
  // triangle answer without testing it anew. The first edge tried turns with the step, which
  // keeps a walk in a mesh that is not Delaunay from going round in circles.
  constexpr int kMaxSteps = 24;
  int from = -1;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Face& f = faces_[t];
    const int first = step % 3;
    const int entry = from < 0 ? -1 : f.n[0] == from ? 0 : f.n[1] == from ? 1 : 2;
    int exit = -1, o[3];
    for (int k = 0; k < 3 && exit < 0; ++k) {
      const int e = (first + k) % 3;
      o[e] = e == entry ? 1 : exactOrientation(plan_[f.v[next(e)]], plan_[f.v[prev(e)]], w);
      if (o[e] < 0) exit = e;
    }
    if (exit < 0) return canonical(classify(t, o));
    from = t;
    t = f.n[exit];
    if (t < 0) break;  // the boundary is in the way: the walk cannot tell
  }
  return canonical(locateExactly(w));
}

inline VOQPlanTriangulation::Location VOQPlanTriangulation::canonical(const Location& at) {
  if (at.kind == Location::Kind::Edge) {
    const int t = at.triangle, n = faces_[t].n[at.index];
    if (n < 0 || n > t) return at;
    const int a = faces_[t].v[next(at.index)], b = faces_[t].v[prev(at.index)];
    int j = 0;
    while (faces_[n].v[j] == a || faces_[n].v[j] == b) ++j;
    return {Location::Kind::Edge, n, j};
  }
  if (at.kind == Location::Kind::Vertex) {
    const int v = faces_[at.triangle].v[at.index];
    fan(v, around_);
    const int t = *std::min_element(around_.begin(), around_.end());
    return {Location::Kind::Vertex, t, slotIn(faces_[t].v, v)};
  }
  return at;
}

inline void VOQPlanTriangulation::snapshotRegion() {
  // The region's triangles now, listed by plan box in the cells of a grid sized for them.
  const int nt = triangleCount();
  region_.resize(static_cast<std::size_t>(nt));
  for (int t = 0; t < nt; ++t) region_[t] = faces_[t].v;
  rcell_ = std::max({std::sqrt(gw_ * gh_ * kTrianglesPerCell / nt), gw_ / kMaxCellsPerSide, gh_ / kMaxCellsPerSide});
  rnx_ = std::clamp(static_cast<int>(gw_ / rcell_) + 1, 1, kMaxCellsPerSide + 1);
  rny_ = std::clamp(static_cast<int>(gh_ / rcell_) + 1, 1, kMaxCellsPerSide + 1);
  const std::size_t cells = static_cast<std::size_t>(rnx_) * rny_;
  std::vector<std::array<int, 4>> box(static_cast<std::size_t>(nt));
  regionStart_.assign(cells + 1, 0);
  for (int t = 0; t < nt; ++t) {
    const Point2 &a = plan_[region_[t][0]], &b = plan_[region_[t][1]], &c = plan_[region_[t][2]];
    box[t] = {regionCell(std::min({a[0], b[0], c[0]}) - gx0_, rnx_), regionCell(std::min({a[1], b[1], c[1]}) - gy0_, rny_),
              regionCell(std::max({a[0], b[0], c[0]}) - gx0_, rnx_), regionCell(std::max({a[1], b[1], c[1]}) - gy0_, rny_)};
    for (int y = box[t][1]; y <= box[t][3]; ++y)
      for (int x = box[t][0]; x <= box[t][2]; ++x) ++regionStart_[static_cast<std::size_t>(y) * rnx_ + x + 1];
  }
  for (std::size_t c = 0; c < cells; ++c) regionStart_[c + 1] += regionStart_[c];
  regionEntry_.resize(static_cast<std::size_t>(regionStart_[cells]));
  std::vector<int> fill(regionStart_.begin(), regionStart_.end() - 1);
  for (int t = 0; t < nt; ++t)
    for (int y = box[t][1]; y <= box[t][3]; ++y)
      for (int x = box[t][0]; x <= box[t][2]; ++x) regionEntry_[fill[static_cast<std::size_t>(y) * rnx_ + x]++] = t;
  regionStale_ = false;
}

inline int VOQPlanTriangulation::regionCell(double d, int n) const {
  return static_cast<int>(std::clamp(d / rcell_, 0.0, n - 1.0));
}

inline VOQPlanTriangulation::Location VOQPlanTriangulation::locateExactly(const Point2& w) {
  if (regionStale_) snapshotRegion();
  const int x = regionCell(w[0] - gx0_, rnx_), y = regionCell(w[1] - gy0_, rny_);
  const std::size_t c = static_cast<std::size_t>(y) * rnx_ + x;
  for (int k = regionStart_[c]; k < regionStart_[c + 1]; ++k) {
    const Triangle& T = region_[regionEntry_[k]];
    if (exactOrientation(plan_[T[1]], plan_[T[2]], w) < 0 || exactOrientation(plan_[T[2]], plan_[T[0]], w) < 0 ||
        exactOrientation(plan_[T[0]], plan_[T[1]], w) < 0)
      continue;
    const Location at = walkStraight(T[0], w);
    if (at.kind != Location::Kind::Outside) return at;
    // Not reached: the snapshot's triangle lies in the mesh's region. Every triangle, tested.
    for (int t = 0; t < triangleCount(); ++t)
      if (const Location all = test(t, w); all.kind != Location::Kind::Outside) return all;
    return {};
  }
  return {};
}

inline VOQPlanTriangulation::Location VOQPlanTriangulation::walkStraight(int o, const Point2& w) {
  if (plan_[o] == w) {
    const int t = incident_[o];
    return t < 0 ? Location{} : Location{Location::Kind::Vertex, t, slotIn(faces_[t].v, o)};
  }
  // Each restart moves o to a vertex on the segment, nearer w; each crossing enters a triangle
  // the segment meets: bounded by the mesh's size.
  const int limit = 2 * triangleCount() + 8;
  int guard = 0;
  while (guard < limit) {
    // The triangle around o whose closed wedge holds the direction to w.
    fan(o, around_);
    int t = -1, right = -1, left = -1, restart = -1;
    for (const int f : around_) {
      const int s = slotIn(faces_[f].v, o), x = faces_[f].v[next(s)], y = faces_[f].v[prev(s)];
      const int ox = exactOrientation(plan_[o], plan_[x], w), oy = exactOrientation(plan_[o], plan_[y], w);
      if (ox < 0 || oy > 0) continue;
      if (const Location at = test(f, w); at.kind != Location::Kind::Outside) return at;
      // Beyond x or y on the ray from o: that corner lies on the segment.
      restart = ox == 0 ? x : oy == 0 ? y : -1;
      t = f;
      right = x;
      left = y;
      break;
    }
    ++guard;
    if (restart >= 0) {
      o = restart;
      continue;
    }
    if (t < 0) return {};
    // Across the edges the segment crosses, `left` and `right` the crossed edge's ends on
    // either side of the line from o to w.
    int exitSlot = slotIn(faces_[t].v, o);
    for (; guard < limit; ++guard) {
      const int n = faces_[t].n[exitSlot];
      if (n < 0) return {};
      if (const Location at = test(n, w); at.kind != Location::Kind::Outside) return at;
      const Triangle& N = faces_[n].v;
      int zs = 0;
      while (N[zs] == left || N[zs] == right) ++zs;
      const int z = N[zs];
      const int side = exactOrientation(plan_[o], w, plan_[z]);
      if (side == 0) {
        restart = z;
        break;
      }
      t = n;
      if (side > 0) {
        exitSlot = slotIn(N, left);
        left = z;
      } else {
        exitSlot = slotIn(N, right);
        right = z;
      }
    }
    if (restart < 0) return {};
    o = restart;
  }
  return {};
}

void VOQPlanTriangulation::startPrefetch(PrefetchWalk& walk, const Point2& p, const PrefetchWalk& previous) const {
  const int previousCell = previous.cell, previousX = previous.ix, previousY = previous.iy;
  walk.phase = 0;
  walk.t = -1;
  walk.cell = -1;
  walk.w = working(p);
  const double fx = (walk.w[0] - gx0_) * cellInverse_, fy = (walk.w[1] - gy0_) * cellInverse_;
  if (hint_.empty() || !(fx >= 0.0) || !(fy >= 0.0) || fx > nx_ || fy > ny_) return;
  walk.ix = std::min(static_cast<int>(fx), nx_ - 1);
  walk.iy = std::min(static_cast<int>(fy), ny_ - 1);
  walk.cell = walk.ix + walk.iy * nx_;
  constexpr int kNear = 16;
  if (previousCell >= 0 && std::abs(walk.ix - previousX) <= kNear && std::abs(walk.iy - previousY) <= kNear) return;
  __builtin_prefetch(&hint_[walk.cell], 1);
  walk.phase = 1;
}

void VOQPlanTriangulation::stepPrefetch(PrefetchWalk* walks, std::size_t count) const {
  for (std::size_t k = 0; k < count; ++k)
    if (walks[k].active()) stepWalk(walks[k]);
}

inline void VOQPlanTriangulation::stepWalk(PrefetchWalk& walk) const {
  const int nt = triangleCount();
  if (walk.phase == 1) {
    walk.phase = 0;
    if (walk.cell >= static_cast<int>(hint_.size())) return;  // the grid was rebuilt since
    walk.t = hint_[walk.cell];
    if (walk.t < 0 || walk.t >= nt) return;
    __builtin_prefetch(&faces_[walk.t]);
    walk.phase = 2;
    return;
  }
  if (walk.phase == 0 || walk.t < 0 || walk.t >= nt) {
    walk.phase = 0;
    return;
  }
  const Face& f = faces_[walk.t];
  if (walk.phase == 2) {
    for (int k = 0; k < 3; ++k) {
      __builtin_prefetch(&plan_[f.v[k]]);
      if (f.n[k] >= 0) __builtin_prefetch(&faces_[f.n[k]]);
    }
    walk.phase = 3;
    return;
  }
  const auto below = [this, &walk](int a, int b) {
    const Point2 &pa = plan_[a], &pb = plan_[b];
    return (pb[0] - pa[0]) * (walk.w[1] - pa[1]) - (pb[1] - pa[1]) * (walk.w[0] - pa[0]) < 0.0;
  };
  for (int e = 0; e < 3 && walk.phase == 3; ++e)
    if (f.n[e] >= 0 && below(f.v[next(e)], f.v[prev(e)])) {
      // One triangle on: its face came with t's neighbours; ask for its far corner and its
      // neighbours.
      walk.t = f.n[e];
      const Face& g = faces_[walk.t];
      for (int k = 0; k < 3; ++k) {
        __builtin_prefetch(&plan_[g.v[k]]);
        if (g.n[k] >= 0) __builtin_prefetch(&faces_[g.n[k]]);
      }
      return;
    }
  if (walk.phase == 3) {
    // Arrived (or stopped by the boundary): what splitting t and the first flips read, and
    // the triangles beyond its neighbours, which later flips reach.
    for (int k = 0; k < 3; ++k) {
      __builtin_prefetch(&incident_[f.v[k]], 1);
      if (f.n[k] < 0) continue;
      const Face& g = faces_[f.n[k]];
      for (int j = 0; j < 3; ++j) {
        if (g.v[j] != f.v[next(k)] && g.v[j] != f.v[prev(k)]) __builtin_prefetch(&plan_[g.v[j]]);
        if (g.n[j] >= 0 && g.n[j] != walk.t) __builtin_prefetch(&faces_[g.n[j]]);
      }
    }
    walk.phase = 4;
    return;
  }
  // The far corners of the triangles beyond the neighbours.
  for (int k = 0; k < 3; ++k) {
    if (f.n[k] < 0) continue;
    const Face& g = faces_[f.n[k]];
    for (int j = 0; j < 3; ++j)
      if (g.n[j] >= 0 && g.n[j] != walk.t) {
        const Face& h = faces_[g.n[j]];
        for (int m = 0; m < 3; ++m)
          if (h.v[m] != g.v[next(j)] && h.v[m] != g.v[prev(j)]) __builtin_prefetch(&plan_[h.v[m]]);
      }
  }
  walk.phase = 0;
}

void VOQPlanTriangulation::prefetchAround(int t) const {
  if (t < 0 || t >= triangleCount()) return;
  const Face& f = faces_[t];
  for (int k = 0; k < 3; ++k) {
    if (f.n[k] >= 0) __builtin_prefetch(&faces_[f.n[k]], 1);
    __builtin_prefetch(&incident_[f.v[k]], 1);
  }
}

int VOQPlanTriangulation::nearestVertex(const Point2& p, int triangle, double radius) const {
  if (triangle < 0 || triangle >= triangleCount() || !(radius >= 0.0)) return -1;
  const Point2 w = working(p);
  const double r2 = radius * radius;
  const auto d2 = [&w](const Point2& a) {
    const double dx = a[0] - w[0], dy = a[1] - w[1];
    return dx * dx + dy * dy;
  };
  const auto edgeD2 = [&w](const Point2& a, const Point2& b) {
    const double ex = b[0] - a[0], ey = b[1] - a[1], px = w[0] - a[0], py = w[1] - a[1];
    const double s = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0, 1.0);
    const double dx = px - s * ex, dy = py - s * ey;
    return dx * dx + dy * dy;
  };
  // The few triangles the disc touches, spread to through the edges it reaches.
  std::vector<int>& seen = seen_;
  seen.assign(1, triangle);
  int best = -1;
  double bestD2 = 0.0;
  for (std::size_t k = 0; k < seen.size(); ++k) {
    const int t = seen[k];
    for (int i = 0; i < 3; ++i) {
      const int v = faces_[t].v[i];
      const double dv = d2(plan_[v]);
      if (dv <= r2 && (best < 0 || dv < bestD2 || (dv == bestD2 && v < best))) {
        best = v;
        bestD2 = dv;
      }
      const int n = faces_[t].n[i];
      if (n < 0 || std::find(seen.begin(), seen.end(), n) != seen.end()) continue;
      if (edgeD2(plan_[faces_[t].v[next(i)]], plan_[faces_[t].v[prev(i)]]) <= r2) seen.push_back(n);
    }
  }
  return best;
}

inline void VOQPlanTriangulation::replaceNeighbour(int t, int from, int to) {
  if (t < 0) return;
  for (int i = 0; i < 3; ++i)
    if (faces_[t].n[i] == from) {
      faces_[t].n[i] = to;
      return;
    }
}

void VOQPlanTriangulation::insert(int v, const Location& at) {
  if (at.kind == Location::Kind::Face)
    splitFace(at.triangle, v);
  else if (at.kind == Location::Kind::Edge)
    splitEdge(at.triangle, at.index, v);
  else
    throw std::logic_error("plan triangulation: a vertex is inserted in a face or on an edge only");
  if (!hint_.empty()) hint_[cellOf(plan_[v])] = incident_[v];
}

inline void VOQPlanTriangulation::splitFace(int t, int v) {
  // (a, b, c) -> t (a, b, v), t1 (b, c, v), t2 (c, a, v).
  const int a = faces_[t].v[0], b = faces_[t].v[1], c = faces_[t].v[2];
  const int na = faces_[t].n[0], nb = faces_[t].n[1], nc = faces_[t].n[2];
  const int t1 = triangleCount(), t2 = t1 + 1;
  faces_[t].v = {a, b, v};
  faces_[t].n = {t1, t2, nc};
  faces_.push_back({{b, c, v}, {t2, t, na}});
  faces_.push_back({{c, a, v}, {t, t1, nb}});
  replaceNeighbour(na, t, t1);
  replaceNeighbour(nb, t, t2);
  incident_[v] = t;
  incident_[a] = t;
  incident_[b] = t;
  incident_[c] = t1;
}

inline void VOQPlanTriangulation::splitEdge(int t, int i, int v) {
  // t = (c, a, b) with c in slot i, edge a-b; n = (d, b, a) across it.
  // t -> (c, a, v), t1 = (c, v, b); n -> (d, b, v), n1 = (d, v, a).
  const int c = faces_[t].v[i], a = faces_[t].v[next(i)], b = faces_[t].v[prev(i)];
  const int n = faces_[t].n[i];
  const int tB = faces_[t].n[next(i)], tA = faces_[t].n[prev(i)];
  const bool wasConstrained = constrainedEdge(a, b);
  const int t1 = triangleCount();
  faces_[t].v = {c, a, v};
  faces_.push_back({{c, v, b}, {-1, -1, -1}});
  if (n < 0) {
    faces_[t].n = {-1, t1, tA};
    faces_[t1].n = {-1, tB, t};
  } else {
    int jd = 0;
    while (faces_[n].v[jd] == a || faces_[n].v[jd] == b) ++jd;
    const int d = faces_[n].v[jd];
    const int nA = faces_[n].n[next(jd)], nB = faces_[n].n[prev(jd)];
    const int n1 = t1 + 1;
    faces_[t].n = {n1, t1, tA};
    faces_[t1].n = {n, tB, t};
    faces_[n].v = {d, b, v};
    faces_[n].n = {t1, n1, nB};
    faces_.push_back({{d, v, a}, {t, nA, n}});
    replaceNeighbour(nA, n, n1);
    incident_[d] = n;
  }
  replaceNeighbour(tB, t, t1);
  incident_[c] = t;
  incident_[a] = t;
  incident_[v] = t;
  incident_[b] = t1;
  if (wasConstrained) {
    constrained_.erase(edgeKey(a, b));
    constrained_.insert(edgeKey(a, v));
    constrained_.insert(edgeKey(v, b));
  }
}

bool VOQPlanTriangulation::splitEdgeIfValid(int t, int i, int v) {
  const int c = faces_[t].v[i], a = faces_[t].v[next(i)], b = faces_[t].v[prev(i)];
  if (exactOrientation(plan_[c], plan_[a], plan_[v]) <= 0 || exactOrientation(plan_[c], plan_[v], plan_[b]) <= 0) return false;
  const int n = faces_[t].n[i];
  if (n >= 0) {
    int jd = 0;
    while (faces_[n].v[jd] == a || faces_[n].v[jd] == b) ++jd;
    const int d = faces_[n].v[jd];
    if (exactOrientation(plan_[d], plan_[b], plan_[v]) <= 0 || exactOrientation(plan_[d], plan_[v], plan_[a]) <= 0) return false;
  } else if (exactOrientation(plan_[a], plan_[b], plan_[v]) != 0) {
    regionStale_ = true;  // v off a boundary edge moves the boundary
  }
  splitEdge(t, i, v);
  if (!hint_.empty()) hint_[cellOf(plan_[v])] = incident_[v];
  return true;
}

inline void VOQPlanTriangulation::flip(int t, int i) {
  // t = (v, a, b) with v in slot i; n = (d, b, a) across a-b. After: t = (v, a, d), n = (v, d, b).
  const int v = faces_[t].v[i], a = faces_[t].v[next(i)], b = faces_[t].v[prev(i)];
  const int n = faces_[t].n[i];
  const int tb = faces_[t].n[next(i)], ta = faces_[t].n[prev(i)];
  int jd = 0;
  while (faces_[n].v[jd] == a || faces_[n].v[jd] == b) ++jd;
  const int d = faces_[n].v[jd];
  const int na = faces_[n].n[next(jd)], nb = faces_[n].n[prev(jd)];
  faces_[t].v = {v, a, d};
  faces_[t].n = {na, n, ta};
  faces_[n].v = {v, d, b};
  faces_[n].n = {nb, tb, t};
  replaceNeighbour(na, n, t);
  replaceNeighbour(tb, t, n);
  incident_[v] = t;
  incident_[a] = t;
  incident_[d] = t;
  incident_[b] = n;
}

void VOQPlanTriangulation::restoreDelaunay(int v) {
  fan(v, stack_);
  // The triangles across v's far edges, asked for before they are read one after another.
  const auto across = [this, v](int t) {
    const int i = slotIn(faces_[t].v, v);
    if (i >= 0 && faces_[t].n[i] >= 0) __builtin_prefetch(&faces_[faces_[t].n[i]]);
  };
  for (const int t : stack_) across(t);
  while (!stack_.empty()) {
    const int t = stack_.back();
    stack_.pop_back();
    const int i = slotIn(faces_[t].v, v);
    if (i < 0) continue;
    const int n = faces_[t].n[i];
    if (n < 0) continue;
    const int a = faces_[t].v[next(i)], b = faces_[t].v[prev(i)];
    if (constrainedEdge(a, b)) continue;
    int jd = 0;
    while (faces_[n].v[jd] == a || faces_[n].v[jd] == b) ++jd;
    const int d = faces_[n].v[jd];
    if (inCircle(v, a, b, d) <= 0) continue;
    // The new diagonal v-d must leave two triangles that turn the right way (strictly
    // convex quadrilateral), else the flip would fold the mesh.
    if (exactOrientation(plan_[v], plan_[a], plan_[d]) <= 0 || exactOrientation(plan_[v], plan_[d], plan_[b]) <= 0) continue;
    flip(t, i);
    across(t);
    across(n);
    stack_.push_back(t);
    stack_.push_back(n);
  }
}
