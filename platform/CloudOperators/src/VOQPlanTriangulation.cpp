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

// Number of triangles per location cell aimed at: small lists, few empty cells.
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
  const std::size_t cells = static_cast<std::size_t>(nx_) * ny_;
  VOQReserveOnHugePages(cells_, cells);
  cells_.assign(cells, Cell{});
  chunks_.clear();
  freeChunk_ = -1;
  // Room for the chunks the lists take as the mesh grows to the room its faces were given
  // (about one chunk per four triangles; fewer than that moves the pool a few times, a copy of
  // all the lists each time).
  if (chunks_.capacity() < faces_.capacity() / 4) {
    chunks_.reserve(std::max(faces_.capacity() / 4, static_cast<std::size_t>(nt) / Chunk::kSize));
    VOQAdviseHugePages(chunks_.data(), chunks_.capacity() * sizeof(Chunk));
  }
  for (int t = 0; t < nt; ++t) registerTriangle(t);
  for (Cell& cell : cells_) cell.compacted = cell.size;
  gridTriangles_ = nt;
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
  if (!std::isfinite(w[0]) || !std::isfinite(w[1]) || cells_.empty()) return {};
  // Cells sized for the mesh as it was would fill up as it is refined: regrid when it has
  // grown fourfold (amortised O(1) per triangle).
  if (triangleCount() > 4 * gridTriangles_) buildGrid();
  if (hint >= 0 && hint < triangleCount()) {
    const Location at = test(hint, w);
    if (at.kind != Location::Kind::Outside) return at;
  }
  const double fx = (w[0] - gx0_) / cell_, fy = (w[1] - gy0_) / cell_;
  // Vertices on the far side of the box sit at exactly nx_ * cell_ at most: clamp them in.
  if (fx < 0.0 || fy < 0.0 || fx > nx_ || fy > ny_) return {};
  const int ix = std::min(static_cast<int>(fx), nx_ - 1), iy = std::min(static_cast<int>(fy), ny_ - 1);
  const int c = iy * nx_ + ix;
  if (cells_[c].count == 0) return {};  // no triangle ever reached this cell
  if (cells_[c].size > 2 * cells_[c].compacted + 16) compactCell(c);
  const Cell& cell = cells_[c];
  // Pruning may leave no entry (every triangle listed has moved out of the cell): then no
  // triangle's box covers the cell and none holds the point; the walk would have no start.
  if (cell.count == 0) return {};

  // Visibility walk from the newest triangle listed in the cell.
  constexpr int kMaxSteps = 24;
  // The point lies strictly beyond the edge a step crossed, seen from the triangle it left,
  // so strictly inside that edge seen from the triangle it enters: that edge is not tested
  // again, and the orientations of the last triangle answer without testing it anew.
  int t = cell.entry[cell.count - 1], from = -1;
  for (int step = 0; step < kMaxSteps; ++step) {
    const Face& f = faces_[t];
    const int first = static_cast<int>(walkTurn_++ % 3);
    const int entry = from < 0 ? -1 : f.n[0] == from ? 0 : f.n[1] == from ? 1 : 2;
    int exit = -1, o[3];
    for (int k = 0; k < 3 && exit < 0; ++k) {
      const int e = (first + k) % 3;
      o[e] = e == entry ? 1 : exactOrientation(plan_[f.v[next(e)]], plan_[f.v[prev(e)]], w);
      if (o[e] < 0) exit = e;
    }
    if (exit < 0) return classify(t, o);
    from = t;
    t = f.n[exit];
    if (t < 0) break;  // the boundary is in the way: the walk cannot tell
  }

  // Exact answer: the triangles listed in the cell, the latest first.
  for (int k = cell.count - 1; k >= 0; --k) {
    const Location at = test(cell.entry[k], w);
    if (at.kind != Location::Kind::Outside) return at;
  }
  for (int h = cell.older; h >= 0; h = chunks_[h].next)
    for (int k = chunks_[h].count - 1; k >= 0; --k) {
      const Location at = test(chunks_[h].entry[k], w);
      if (at.kind != Location::Kind::Outside) return at;
    }
  return {};
}

void VOQPlanTriangulation::startPrefetch(PrefetchWalk& walk, const Point2& p, const PrefetchWalk& previous) const {
  const int previousCell = previous.cell, previousX = previous.ix, previousY = previous.iy;
  walk.phase = 0;
  walk.t = -1;
  walk.cell = -1;
  walk.chunk = -1;
  walk.w = working(p);
  // A guide only: the reciprocal may pick a cell beside the one locate() reads, no harm done.
  const double fx = (walk.w[0] - gx0_) * cellInverse_, fy = (walk.w[1] - gy0_) * cellInverse_;
  if (cells_.empty() || !(fx >= 0.0) || !(fy >= 0.0) || fx > nx_ || fy > ny_) return;
  walk.ix = std::min(static_cast<int>(fx), nx_ - 1);
  walk.iy = std::min(static_cast<int>(fy), ny_ - 1);
  walk.cell = walk.ix + walk.iy * nx_;
  constexpr int kNear = 16;
  if (previousCell >= 0 && std::abs(walk.ix - previousX) <= kNear && std::abs(walk.iy - previousY) <= kNear) return;
  __builtin_prefetch(&cells_[walk.cell]);
  walk.phase = 1;
}

void VOQPlanTriangulation::stepPrefetch(PrefetchWalk* walks, std::size_t count) const {
  for (std::size_t k = 0; k < count; ++k)
    if (walks[k].active()) stepWalk(walks[k]);
}

inline void VOQPlanTriangulation::stepWalk(PrefetchWalk& walk) const {
  const int nt = triangleCount();
  // The faces of the triangles of a cell about to be pruned, one chunk a step (the chunk asked
  // for by the step before).
  const auto pruning = [this, nt](int t) {
    if (t >= 0 && t < nt) __builtin_prefetch(&faces_[t].box);
  };
  if (walk.chunk >= 0) {
    if (walk.chunk < static_cast<int>(chunks_.size())) {
      const Chunk& chunk = chunks_[walk.chunk];
      for (int k = 0; k < std::min(chunk.count, Chunk::kSize); ++k) pruning(chunk.entry[k]);
      walk.chunk = chunk.next;
      if (walk.chunk >= 0 && walk.chunk < static_cast<int>(chunks_.size())) __builtin_prefetch(&chunks_[walk.chunk]);
    } else {
      walk.chunk = -1;
    }
  }
  if (walk.phase == 1) {
    walk.phase = 0;
    if (walk.cell >= static_cast<int>(cells_.size())) return;  // the grid was rebuilt coarser
    const Cell& cell = cells_[walk.cell];
    if (cell.count < 1 || cell.count > Cell::kInline) return;
    // The query will prune this cell's list first: its chunks are brought in as the walk goes.
    if (cell.size > 2 * cell.compacted + 16) {
      for (int k = 0; k < cell.count; ++k) pruning(cell.entry[k]);
      if (cell.older >= 0 && cell.older < static_cast<int>(chunks_.size())) {
        walk.chunk = cell.older;
        __builtin_prefetch(&chunks_[walk.chunk]);
      }
    }
    walk.t = cell.entry[cell.count - 1];
    if (walk.t < 0 || walk.t >= nt) return;
    __builtin_prefetch(&faces_[walk.t]);
    // The cells around: the triangles an insertion there makes are listed in them.
    const int ix = walk.ix, iy = walk.iy;
    for (int y = std::max(iy - 1, 0); y <= std::min(iy + 1, ny_ - 1); ++y)
      for (int x = std::max(ix - 1, 0); x <= std::min(ix + 1, nx_ - 1); ++x)
        if (x != ix || y != iy) __builtin_prefetch(&cells_[x + y * nx_], 1);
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

inline void VOQPlanTriangulation::cellRange(int t, int& x0, int& y0, int& x1, int& y1) const {
  const Point2 &a = plan_[faces_[t].v[0]], &b = plan_[faces_[t].v[1]], &c = plan_[faces_[t].v[2]];
  // The cell is int(d / cell_) clamped to the grid. The product by the reciprocal differs from
  // the quotient by less than 1e-11 cells below 4097 cells: unless it falls within 1e-9 of a
  // cell side, it names the same cell, and there the quotient itself decides.
  const auto cellOf = [this](double d, int n) {
    const double q = d * cellInverse_;
    if (q >= 0.0 && q < n - 1) {
      const int k = static_cast<int>(q);
      const double frac = q - k;
      if (frac > 1e-9 && frac < 1.0 - 1e-9) return k;
    }
    return std::clamp(static_cast<int>(d / cell_), 0, n - 1);
  };
  x0 = cellOf(std::min({a[0], b[0], c[0]}) - gx0_, nx_);
  x1 = cellOf(std::max({a[0], b[0], c[0]}) - gx0_, nx_);
  y0 = cellOf(std::min({a[1], b[1], c[1]}) - gy0_, ny_);
  y1 = cellOf(std::max({a[1], b[1], c[1]}) - gy0_, ny_);
}

inline int VOQPlanTriangulation::newChunk() {
  if (freeChunk_ >= 0) {
    const int h = freeChunk_;
    freeChunk_ = chunks_[h].next;
    return h;
  }
  chunks_.emplace_back();
  return static_cast<int>(chunks_.size()) - 1;
}

inline void VOQPlanTriangulation::listTriangle(int c, int t) {
  Cell& cell = cells_[c];
  if (cell.count == Cell::kInline) {
    const int h = newChunk();
    std::copy(cell.entry, cell.entry + Cell::kInline, chunks_[h].entry);
    chunks_[h].count = Cell::kInline;
    chunks_[h].next = cell.older;
    cell.older = h;
    cell.count = 0;
  }
  cell.entry[cell.count++] = t;
  ++cell.size;
}

inline void VOQPlanTriangulation::registerTriangle(int t) {
  if (cells_.empty()) return;
  int x0, y0, x1, y1;
  cellRange(t, x0, y0, x1, y1);
  std::int16_t* box = faces_[t].box;
  box[0] = static_cast<std::int16_t>(x0);
  box[1] = static_cast<std::int16_t>(y0);
  box[2] = static_cast<std::int16_t>(x1);
  box[3] = static_cast<std::int16_t>(y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) listTriangle(y * nx_ + x, t);
}

inline void VOQPlanTriangulation::compactCell(int c) {
  // Keep one entry per triangle whose current box still overlaps the cell. Walking from the
  // latest entry, a triangle listed twice keeps its latest place.
  const int cx = c % nx_, cy = c / nx_;
  // The entries, latest first, gathered before any is looked at so that the faces they read
  // come in together.
  Cell& cell = cells_[c];
  gathered_.clear();
  const auto gather = [this](int t) {
    gathered_.push_back(t);
    __builtin_prefetch(&faces_[t].box);
  };
  for (int k = cell.count - 1; k >= 0; --k) gather(cell.entry[k]);
  for (int h = cell.older; h >= 0; h = chunks_[h].next) {
    if (chunks_[h].next >= 0) __builtin_prefetch(&chunks_[chunks_[h].next]);
    for (int k = chunks_[h].count - 1; k >= 0; --k) gather(chunks_[h].entry[k]);
  }
  // The triangles met so far, in an open-addressing set at most half full: a small table of the
  // cell's own instead of a mark per triangle of the mesh, which is read all over memory.
  int bits = 5;
  while ((std::size_t{1} << bits) < 2 * gathered_.size()) ++bits;
  const std::uint32_t mask = (std::uint32_t{1} << bits) - 1;
  met_.assign(std::size_t{1} << bits, -1);
  scratch_.clear();
  for (const int t : gathered_) {
    std::uint32_t slot = (static_cast<std::uint32_t>(t) * 2654435769u) >> (32 - bits);
    while (met_[slot] >= 0 && met_[slot] != t) slot = (slot + 1) & mask;
    if (met_[slot] == t) continue;
    met_[slot] = t;
    const std::int16_t* box = faces_[t].box;
    if (cx >= box[0] && cx <= box[2] && cy >= box[1] && cy <= box[3]) scratch_.push_back(t);
  }
  for (int h = cell.older; h >= 0;) {
    const int older = chunks_[h].next;
    chunks_[h].next = freeChunk_;
    freeChunk_ = h;
    h = older;
  }
  cell.older = -1;
  cell.count = 0;
  cell.size = 0;
  for (auto it = scratch_.rbegin(); it != scratch_.rend(); ++it) listTriangle(c, *it);
  cell.compacted = cell.size;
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
  registerTriangle(t);
  registerTriangle(t1);
  registerTriangle(t2);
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
    registerTriangle(n);
    registerTriangle(n1);
  }
  replaceNeighbour(tB, t, t1);
  incident_[c] = t;
  incident_[a] = t;
  incident_[v] = t;
  incident_[b] = t1;
  registerTriangle(t);
  registerTriangle(t1);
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
  }
  splitEdge(t, i, v);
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
  registerTriangle(t);
  registerTriangle(n);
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
