#include "VOQTinTriangulation.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "VOQHugePages.h"

namespace {
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_2;

// Exact: d strictly inside the circle through the counter-clockwise triangle (a, b, c).
inline bool InCircle(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
  return CGAL::side_of_oriented_circle(Point(ax, ay), Point(bx, by), Point(cx, cy), Point(dx, dy)) ==
         CGAL::ON_POSITIVE_SIDE;
}

// The orientation for points with whole coordinates below 2^24 in magnitude (the lattice
// path with square steps), exact in 64-bit integers: no filter to fail on the many collinear
// points of a grid.
inline int OrientWhole(double ax, double ay, double bx, double by, double cx, double cy) {
  const auto abx = static_cast<std::int64_t>(bx - ax), aby = static_cast<std::int64_t>(by - ay);
  const auto acx = static_cast<std::int64_t>(cx - ax), acy = static_cast<std::int64_t>(cy - ay);
  const std::int64_t d = abx * acy - aby * acx;
  return (d > 0) - (d < 0);
}
}  // namespace

int VOQTinTriangulation::Orient(double ax, double ay, double bx, double by, double cx, double cy) {
  return static_cast<int>(CGAL::orientation(Point(ax, ay), Point(bx, by), Point(cx, cy)));
}

int VOQTinTriangulation::Turn(double ax, double ay, double bx, double by, double cx, double cy) const {
  return whole_ ? OrientWhole(ax, ay, bx, by, cx, cy) : Orient(ax, ay, bx, by, cx, cy);
}

void VOQTinTriangulation::SetLattice(std::int32_t width, double aspect, bool whole, bool small) {
  lattice_ = true;
  width_ = width;
  // floor((2^64 - 1) / width) + 1: ceil(2^64 / width), or 2^64 / width for a power of two,
  // where the products are exact.
  inverse_ = ~std::uint64_t{0} / static_cast<std::uint64_t>(width) + 1;
  aspect_ = aspect;
  whole_ = whole;
  small_ = small;
}

void VOQTinTriangulation::Reserve(std::size_t vertices) {
  VOQHugePages::Reserve(vertex_, vertices);
  VOQHugePages::Reserve(height_, vertices);
  VOQHugePages::Reserve(sample_, vertices);
  VOQHugePages::Reserve(tri_, 2 * vertices);
}

std::int32_t VOQTinTriangulation::AddVertex(const Vertex& vertex, std::int32_t sample) {
  vertex_.push_back(vertex);
  height_.push_back(vertex.h);
  sample_.push_back(sample);
  return static_cast<std::int32_t>(sample_.size() - 1);
}

std::int32_t VOQTinTriangulation::NewTriangle() {
  const auto t = static_cast<std::int32_t>(tri_.size());
  tri_.push_back(
      {{kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}, {kNone, kNone, kNone}, kNone, 0, 0.0});
  if (!outside_.empty()) outside_.push_back(0);
  return t;
}

void VOQTinTriangulation::SplitFixed(std::int32_t a, std::int32_t b, std::int32_t p) {
  if (fixed_.empty() || !IsFixed(a, b)) return;
  fixed_.erase(EdgeKey(a, b));
  fixed_.insert(EdgeKey(a, p));
  fixed_.insert(EdgeKey(p, b));
  if (fixedVertex_.size() <= static_cast<std::size_t>(p)) fixedVertex_.resize(static_cast<std::size_t>(p) + 1, 0);
  fixedVertex_[static_cast<std::size_t>(p)] = 1;
}

void VOQTinTriangulation::Load(const std::vector<std::array<std::int32_t, 3>>& triangles,
                               const std::vector<std::uint8_t>& outside,
                               const std::vector<std::array<std::int32_t, 2>>& fixed) {
  for (const auto& e : fixed) {
    fixed_.insert(EdgeKey(e[0], e[1]));
    for (const std::int32_t v : e) {
      if (fixedVertex_.size() <= static_cast<std::size_t>(v)) fixedVertex_.resize(static_cast<std::size_t>(v) + 1, 0);
      fixedVertex_[static_cast<std::size_t>(v)] = 1;
    }
  }
  const auto first = static_cast<std::int32_t>(tri_.size());
  for (std::size_t k = 0; k < triangles.size(); ++k) NewTriangle();
  outside_.reserve(tri_.capacity());
  outside_.resize(tri_.size(), 0);
  std::copy(outside.begin(), outside.end(), outside_.begin() + first);
  // Half-edge a -> b of each triangle, found by its opposite b -> a.
  std::unordered_map<std::uint64_t, std::int32_t> open;
  open.reserve(3 * triangles.size());
  const auto directed = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
  };
  std::vector<std::int32_t> twin(3 * triangles.size(), kNone);
  for (std::size_t k = 0; k < triangles.size(); ++k)
    for (int i = 0; i < 3; ++i) {
      const std::int32_t a = triangles[k][i], b = triangles[k][i == 2 ? 0 : i + 1];
      const auto e = static_cast<std::int32_t>(3 * k) + i;
      if (const auto it = open.find(directed(b, a)); it != open.end()) {
        twin[static_cast<std::size_t>(e)] = it->second;
        twin[static_cast<std::size_t>(it->second)] = e;
        open.erase(it);
      } else if (!open.emplace(directed(a, b), e).second)
        throw std::logic_error("VOQGreedyTinBuilder: an edge of the starting triangulation is used twice");
    }
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    const auto t = first + static_cast<std::int32_t>(k);
    Triangle& d = tri_[static_cast<std::size_t>(t)];
    for (int i = 0; i < 3; ++i) {
      d.vert[i] = triangles[k][i];
      d.node[i] = SampleOf(triangles[k][i]);
      const std::int32_t h = twin[3 * k + static_cast<std::size_t>(i)];
      d.twin[i] = h == kNone ? kNone : 3 * first + h;
    }
    d.worst = kNone;
    d.worstErr = 0.0;
    lastWritten_ = t;
  }
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    Triangle& d = tri_[static_cast<std::size_t>(first) + k];
    for (int i = 0; i < 3; ++i) d.across[i] = d.twin[i] == kNone ? kNone : At(Prev(d.twin[i])).node;
  }
}

void VOQTinTriangulation::SetTriangle(std::int32_t t, Corner a, Corner b, Corner c, std::int32_t tab, std::int32_t tbc,
                                      std::int32_t tca, std::int32_t oab, std::int32_t obc, std::int32_t oca) {
  const std::int32_t e = 3 * t;
  Triangle& d = tri_[static_cast<std::size_t>(t)];
  // The record (its count above tolerance kept for the store) written as four 16-byte
  // stores rather than fourteen small ones, which would crowd the processor's store queue
  // behind the neighbours' lines still on their way.
#if defined(__SSE2__)
  using R = Triangle;
  static_assert(offsetof(R, node) == 12 && offsetof(R, twin) == 24 && offsetof(R, across) == 36 &&
                offsetof(R, worst) == 48 && offsetof(R, above) == 52 && offsetof(R, worstErr) == 56);
  const std::int32_t above = d.above;
  auto* const line = reinterpret_cast<__m128i*>(&d);
  _mm_store_si128(line, _mm_setr_epi32(a.v, b.v, c.v, a.node));
  _mm_store_si128(line + 1, _mm_setr_epi32(b.node, c.node, tab, tbc));
  _mm_store_si128(line + 2, _mm_setr_epi32(tca, oab, obc, oca));
  _mm_store_si128(line + 3, _mm_setr_epi32(kNone, above, 0, 0));  // worst, above, worstErr = +0.0
#else
  d.vert[0] = a.v;
  d.vert[1] = b.v;
  d.vert[2] = c.v;
  d.node[0] = a.node;
  d.node[1] = b.node;
  d.node[2] = c.node;
  d.twin[0] = tab;
  d.twin[1] = tbc;
  d.twin[2] = tca;
  d.across[0] = oab;
  d.across[1] = obc;
  d.across[2] = oca;
  d.worst = kNone;
  d.worstErr = 0.0;
#endif
  const auto link = [&](std::int32_t h, std::int32_t to, std::int32_t apex) {
    Triangle& n = tri_[static_cast<std::size_t>(h / 3)];
    n.twin[h % 3] = to;
    n.across[h % 3] = apex;
  };
  if (tab != kNone) link(tab, e, c.node);
  if (tbc != kNone) link(tbc, e + 1, a.node);
  if (tca != kNone) link(tca, e + 2, b.node);
  lastWritten_ = t;
}

// Replaces the edge of half-edge a, between triangles (x, y, p) and (y, x, q), by the edge
// p-q: the triangles become (x, q, p) and (q, y, p), keeping their numbers. Their edges x-q
// and q-y are half-edges 3ta and 3tb (opposite p).
void VOQTinTriangulation::Flip(std::int32_t a) {
  const std::int32_t b = Twin(a);
  const std::int32_t ta = a / 3, tb = b / 3;
  const Corner x = At(a), y = At(Next(a)), p = At(Prev(a)), q = At(Prev(b));
  const std::int32_t hxq = Twin(Next(b)), hqy = Twin(Prev(b)), hyp = Twin(Next(a)), hpx = Twin(Prev(a));
  const std::int32_t oxq = Across(Next(b)), oqy = Across(Prev(b)), oyp = Across(Next(a)), opx = Across(Prev(a));
  touched_.push_back(ta);
  touched_.push_back(tb);
  SetTriangle(ta, x, q, p, hxq, 3 * tb + 2, hpx, oxq, y.node, opx);
  SetTriangle(tb, q, y, p, hqy, hyp, 3 * ta + 1, oqy, oyp, x.node);
}

// Inlined in the flips' loops, where it mostly runs on the lattice path with square steps:
// there the nodes in the record give the positions in integers (u = n - row * width, v = row),
// neither the neighbour nor a vertex to fetch.
inline bool VOQTinTriangulation::Illegal(std::int32_t a) const {
  const Triangle& d = tri_[static_cast<std::size_t>(a / 3)];
  const int k = a % 3;
  if (d.twin[k] == kNone) return false;
  if (!lattice_ || !whole_) return IllegalOther(a);
  if (!fixed_.empty() && IsFixed(d.vert[k], d.vert[k == 2 ? 0 : k + 1])) return false;
  const std::int32_t x = d.node[k], y = d.node[k == 2 ? 0 : k + 1], p = d.node[k == 0 ? 2 : k - 1], q = d.across[k];
  const std::int64_t xr = NodeRow(x), yr = NodeRow(y), pr = NodeRow(p), qr = NodeRow(q);
  const std::int64_t w = width_;
  const std::int64_t xu = x - xr * w, yu = y - yr * w, pu = p - pr * w, qu = q - qr * w;
  if (small_) return InCircleWhole<std::int64_t>(xu - qu, xr - qr, yu - qu, yr - qr, pu - qu, pr - qr);
  return InCircleWhole<__int128>(xu - qu, xr - qr, yu - qu, yr - qr, pu - qu, pr - qr);
}

bool VOQTinTriangulation::IllegalOther(std::int32_t a) const {
  const std::int32_t b = Twin(a);
  if (!fixed_.empty() && IsFixed(Vert(a), Vert(Next(a)))) return false;
  if (lattice_) {
    // The positions from the nodes in the record: neither the neighbour nor a vertex to fetch.
    const Triangle& ta = tri_[static_cast<std::size_t>(a / 3)];
    const int ka = a % 3;
    const std::int32_t x = ta.node[ka], y = ta.node[ka == 2 ? 0 : ka + 1], p = ta.node[ka == 0 ? 2 : ka - 1];
    const std::int32_t q = ta.across[ka];
    return InCircle(NodeU(x), NodeV(x), NodeU(y), NodeV(y), NodeU(p), NodeV(p), NodeU(q), NodeV(q));
  }
  const Vertex &x = vertex_[Vert(a)], &y = vertex_[Vert(Next(a))], &p = vertex_[Vert(Prev(a))],
               &q = vertex_[Vert(Prev(b))];
  return InCircle(x.x, x.y, y.x, y.y, p.x, p.y, q.x, q.y);
}

// The edges on the stack are opposite the new vertex, which stays at position 2 of every
// triangle made.
void VOQTinTriangulation::LegalizeStar() {
  // The vertices across the first edges, fetched together rather than one test after the
  // other (their triangles were fetched when the insertion began). In lattice mode the
  // records hold the nodes: nothing more to fetch.
  if (!lattice_)
    for (const std::int32_t a : flips_)
      if (const std::int32_t b = Twin(a); b != kNone) __builtin_prefetch(&vertex_[Vert(Prev(b))]);
  while (!flips_.empty()) {
    const std::int32_t a = flips_.back();
    flips_.pop_back();
    if (!Illegal(a)) continue;
    const std::int32_t ta = a / 3, tb = Twin(a) / 3;
    Flip(a);
    // The triangles across the two edges to test next were just linked back (in cache). The
    // vertex brought into the star: its scans will need its height.
    __builtin_prefetch(&height_[tri_[ta].vert[1]]);
    if (watcher_) watcher_(watcherContext_, ta, tb);
    flips_.push_back(3 * ta);
    flips_.push_back(3 * tb);
  }
}

void VOQTinTriangulation::TriangulateHull(const std::vector<std::int32_t>& v) {
  std::int32_t prevEdge = kNone;
  for (std::size_t i = 1; i + 1 < v.size(); ++i) {
    const std::int32_t t = NewTriangle();
    SetTriangle(t, {v[0], SampleOf(v[0])}, {v[i], SampleOf(v[i])}, {v[i + 1], SampleOf(v[i + 1])}, prevEdge, kNone,
                kNone, prevEdge == kNone ? kNone : tri_[t - 1].node[1], kNone, kNone);
    prevEdge = 3 * t + 2;
  }
  std::vector<std::int32_t> stack;
  for (std::int32_t e = 0; e < static_cast<std::int32_t>(3 * tri_.size()); ++e)
    if (Twin(e) != kNone) stack.push_back(e);
  while (!stack.empty()) {
    const std::int32_t a = stack.back();
    stack.pop_back();
    if (!Illegal(a)) continue;
    const std::int32_t ta = a / 3, tb = Twin(a) / 3;
    Flip(a);
    for (std::int32_t e : {3 * ta, 3 * ta + 2, 3 * tb, 3 * tb + 1}) stack.push_back(e);
  }
}

std::int32_t VOQTinTriangulation::Locate(double qx, double qy, std::int32_t t) const {
  for (;;) {
    int k = 0;
    for (; k < 3; ++k) {
      const std::int32_t e = 3 * t + k;
      const Vertex &a = vertex_[Vert(e)], &b = vertex_[Vert(Next(e))];
      if (Turn(a.x, a.y, b.x, b.y, qx, qy) < 0) {
        if (Twin(e) == kNone) throw std::logic_error("VOQGreedyTinBuilder: sample outside the hull");
        t = Twin(e) / 3;
        break;
      }
    }
    if (k == 3) return t;
  }
}

void VOQTinTriangulation::Sides(std::int32_t t, double u, double v, int o[3]) const {
  const Triangle& d = tri_[static_cast<std::size_t>(t)];
  if (lattice_) {
    for (int k = 0; k < 3; ++k) {
      const std::int32_t a = d.node[k], b = d.node[k == 2 ? 0 : k + 1];
      o[k] = Turn(NodeU(a), NodeV(a), NodeU(b), NodeV(b), u, v);
    }
    return;
  }
  for (int k = 0; k < 3; ++k) {
    const Vertex &a = vertex_[d.vert[k]], &b = vertex_[d.vert[k == 2 ? 0 : k + 1]];
    o[k] = Turn(a.x, a.y, b.x, b.y, u, v);
  }
}

void VOQTinTriangulation::Insert(Corner p, std::int32_t t, const int o[3]) {
  int zeros = 0, zeroEdge = 0;
  for (int k = 0; k < 3; ++k)
    if (o[k] == 0) {
      ++zeros;
      zeroEdge = k;
    }
  if (zeros > 1) throw std::logic_error("VOQGreedyTinBuilder: inserted sample on a vertex");
  if (zeros == 0) {
    const Corner a = At(3 * t), b = At(3 * t + 1), c = At(3 * t + 2);
    const std::int32_t hab = Twin(3 * t), hbc = Twin(3 * t + 1), hca = Twin(3 * t + 2);
    const std::int32_t oab = Across(3 * t), obc = Across(3 * t + 1), oca = Across(3 * t + 2);
    touched_.push_back(t);
    const std::int32_t t1 = NewTriangle(), t2 = NewTriangle();
    if (!outside_.empty()) outside_[t1] = outside_[t2] = outside_[t];
    SetTriangle(t, a, b, p, hab, 3 * t1 + 2, 3 * t2 + 1, oab, c.node, c.node);
    SetTriangle(t1, b, c, p, hbc, 3 * t2 + 2, 3 * t + 1, obc, a.node, a.node);
    SetTriangle(t2, c, a, p, hca, 3 * t + 2, 3 * t1 + 1, oca, b.node, b.node);
    flips_.insert(flips_.end(), {3 * t, 3 * t1, 3 * t2});
  } else {
    // On edge a-b of t = (a, b, c); across it, (b, a, d) unless a-b is on the hull.
    const std::int32_t e = 3 * t + zeroEdge;
    const Corner a = At(e), b = At(Next(e)), c = At(Prev(e));
    const std::int32_t hbc = Twin(Next(e)), hca = Twin(Prev(e));
    const std::int32_t obc = Across(Next(e)), oca = Across(Prev(e));
    const std::int32_t f = Twin(e);
    touched_.push_back(t);
    SplitFixed(a.v, b.v, p.v);
    if (f == kNone) {
      const std::int32_t t1 = NewTriangle();
      if (!outside_.empty()) outside_[t1] = outside_[t];
      SetTriangle(t, b, c, p, hbc, 3 * t1 + 2, kNone, obc, a.node, kNone);
      SetTriangle(t1, c, a, p, hca, kNone, 3 * t + 1, oca, kNone, b.node);
      flips_.insert(flips_.end(), {3 * t, 3 * t1});
    } else {
      const std::int32_t ts = f / 3;
      const Corner d = At(Prev(f));
      const std::int32_t had = Twin(Next(f)), hdb = Twin(Prev(f));
      const std::int32_t oad = Across(Next(f)), odb = Across(Prev(f));
      touched_.push_back(ts);
      const std::int32_t t1 = NewTriangle(), t3 = NewTriangle();
      if (!outside_.empty()) {
        outside_[t1] = outside_[t];
        outside_[t3] = outside_[ts];
      }
      SetTriangle(t, b, c, p, hbc, 3 * t1 + 2, 3 * t3 + 1, obc, a.node, d.node);
      SetTriangle(t1, c, a, p, hca, 3 * ts + 2, 3 * t + 1, oca, d.node, b.node);
      SetTriangle(ts, a, d, p, had, 3 * t3 + 2, 3 * t1 + 1, oad, b.node, c.node);
      SetTriangle(t3, d, b, p, hdb, 3 * t + 2, 3 * ts + 1, odb, c.node, a.node);
      flips_.insert(flips_.end(), {3 * t, 3 * t1, 3 * ts, 3 * t3});
    }
  }
  LegalizeStar();
}

bool VOQTinTriangulation::Star() {
  std::int32_t start = lastWritten_;
  bool cyclic = true;
  for (std::int32_t t = start;;) {
    const std::int32_t h = tri_[static_cast<std::size_t>(t)].twin[2];
    if (h == kNone) {
      cyclic = false;
      start = t;
      break;
    }
    t = h / 3;
    if (t == start) break;
  }
  fan_.clear();
  for (std::int32_t t = start;;) {
    fan_.push_back(t);
    const std::int32_t h = tri_[static_cast<std::size_t>(t)].twin[1];
    if (h == kNone || h / 3 == start) break;
    t = h / 3;
  }
  return cyclic;
}
