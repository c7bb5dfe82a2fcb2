#include "VOQMeshDistanceQuery.h"

#include <CGAL/AABB_traits.h>
#include <CGAL/AABB_tree.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>


#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "VOQThreadPool.h"
#include "VOQUninitialisedAllocator.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point3 = Kernel::Point_3;
using Segment3 = Kernel::Segment_3;
using Triangle3 = Kernel::Triangle_3;
using Vec3 = std::array<double, 3>;

inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline Vec3 Scale(const Vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline Vec3 ToVec(const Point3& p) { return {p.x(), p.y(), p.z()}; }
inline Point3 ToPoint(const Vec3& v) { return {v[0], v[1], v[2]}; }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Part of a triangle a nearest point lies on, by corner: the face, an edge between two
// corners, or one corner.
enum class Region : unsigned char { Face, EdgeAB, EdgeBC, EdgeCA, VertexA, VertexB, VertexC };

struct ClosestPoint {
  Vec3 point;
  double squaredDistance;
  Region region;
};

// Nearest point of segment [a, b] to p; `atA`/`atB`/`inside` name the region it falls in.
inline ClosestPoint ClosestOnSegment(const Vec3& p, const Vec3& a, const Vec3& b, Region atA, Region atB,
                                     Region inside) {
  const Vec3 ab = Sub(b, a);
  const double len2 = Dot(ab, ab);
  double t = len2 > 0 ? Dot(Sub(p, a), ab) / len2 : 0.0;
  Region region = inside;
  if (t <= 0) {
    t = 0;
    region = atA;
  } else if (t >= 1) {
    t = 1;
    region = atB;
  }
  const Vec3 q = t == 0 ? a : (t == 1 ? b : Add(a, Scale(ab, t)));
  const Vec3 d = Sub(p, q);
  return {q, Dot(d, d), region};
}

// A triangle of zero area: its points are those of its three edges.
inline ClosestPoint ClosestOnFlatTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  ClosestPoint best = ClosestOnSegment(p, a, b, Region::VertexA, Region::VertexB, Region::EdgeAB);
  const ClosestPoint bc = ClosestOnSegment(p, b, c, Region::VertexB, Region::VertexC, Region::EdgeBC);
  if (bc.squaredDistance < best.squaredDistance) best = bc;
  const ClosestPoint ca = ClosestOnSegment(p, c, a, Region::VertexC, Region::VertexA, Region::EdgeCA);
  if (ca.squaredDistance < best.squaredDistance) best = ca;
  return best;
}

// Nearest point of triangle abc to p by its Voronoi regions (Ericson, Real-Time Collision
// Detection, 5.1.5): the vertex and edge regions are tested first, so the region of the
// answer comes out with the point. About 30 multiplications, no square root.
inline ClosestPoint ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c, bool flat) {
  if (flat) return ClosestOnFlatTriangle(p, a, b, c);
  auto finish = [&p](const Vec3& q, Region r) {
    const Vec3 d = Sub(p, q);
    return ClosestPoint{q, Dot(d, d), r};
  };
  const Vec3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return finish(a, Region::VertexA);
  const Vec3 bp = Sub(p, b);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return finish(b, Region::VertexB);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const double den = d1 - d3;
    if (!(den > 0)) return ClosestOnFlatTriangle(p, a, b, c);
    return finish(Add(a, Scale(ab, d1 / den)), Region::EdgeAB);
  }
  const Vec3 cp = Sub(p, c);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return finish(c, Region::VertexC);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const double den = d2 - d6;
    if (!(den > 0)) return ClosestOnFlatTriangle(p, a, b, c);
    return finish(Add(a, Scale(ac, d2 / den)), Region::EdgeCA);
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const double den = (d4 - d3) + (d5 - d6);
    if (!(den > 0)) return ClosestOnFlatTriangle(p, a, b, c);
    return finish(Add(b, Scale(Sub(c, b), (d4 - d3) / den)), Region::EdgeBC);
  }
  const double sum = va + vb + vc;
  if (!(sum > 0)) return ClosestOnFlatTriangle(p, a, b, c);
  const double v = vb / sum, w = vc / sum;
  return finish(Add(a, Add(Scale(ab, v), Scale(ac, w))), Region::Face);
}

// Closest point of triangle (a, b, c) to p (Ericson, Real-Time Collision Detection, 5.1.5),
// without the region and the guards of ClosestOnTriangle: the orthogonality test within a
// tolerance measures its candidates with it.
inline Vec3 PlainClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3 bp = Sub(p, b);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) {
    const double v = d1 / (d1 - d3);
    return {a[0] + v * ab[0], a[1] + v * ab[1], a[2] + v * ab[2]};
  }
  const Vec3 cp = Sub(p, c);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) {
    const double w = d2 / (d2 - d6);
    return {a[0] + w * ac[0], a[1] + w * ac[1], a[2] + w * ac[2]};
  }
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return {b[0] + w * (c[0] - b[0]), b[1] + w * (c[1] - b[1]), b[2] + w * (c[2] - b[2])};
  }
  const double denom = 1.0 / (va + vb + vc);
  const double v = vb * denom, w = vc * denom;
  return {a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w, a[2] + ab[2] * v + ac[2] * w};
}

// The unit normal of triangle abc by division by its length, 0 for a degenerate one: the
// orthogonality test within a tolerance takes it so (UnitNormal multiplies by the inverse).
inline Vec3 DividedNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = Cross(Sub(b, a), Sub(c, a));
  const double length = std::sqrt(Dot(n, n));
  return length > 0 ? Vec3{n[0] / length, n[1] / length, n[2] / length} : Vec3{0, 0, 0};
}

// The square of the part of o across the unit normal n, of all of o when n is 0.
inline double Lateral2(const Vec3& o, const Vec3& n) {
  if (n[0] == 0 && n[1] == 0 && n[2] == 0) return Dot(o, o);
  const Vec3 across = Cross(o, n);
  return Dot(across, across);
}

// A triangle whose normal has no direction in double: it is handled as its three edges.
inline bool IsFlat(const Vec3& a, const Vec3& b, const Vec3& c) {
  const Vec3 n = Cross(Sub(b, a), Sub(c, a));
  return !(Dot(n, n) > 0);
}

inline Vec3 UnitNormal(const Vec3& a, const Vec3& b, const Vec3& c) {
  if (IsFlat(a, b, c)) return {0, 0, 0};
  const Vec3 n = Cross(Sub(b, a), Sub(c, a));
  return Scale(n, 1.0 / std::sqrt(Dot(n, n)));
}

// The vectors u0 and u1 that give, dotted with q - a, the coordinates of q's projection along
// the sides e0 = b - a and e1 = c - a of a triangle abc.
inline void DualVectors(const Vec3& e0, const Vec3& e1, Vec3& u0, Vec3& u1) {
  const double a00 = Dot(e0, e0), a01 = Dot(e0, e1), a11 = Dot(e1, e1);
  const double det = a00 * a11 - a01 * a01;
  u0 = Scale(Sub(Scale(e0, a11), Scale(e1, a01)), 1.0 / det);
  u1 = Scale(Sub(Scale(e1, a00), Scale(e0, a01)), 1.0 / det);
}

// What it takes to measure a point q against triangle abc quickly: with w = q - a, n . w is
// q's height over the plane (n the unit normal), u0 . w and u1 . w the coordinates of its
// projection (DualVectors), and alt[k] the height of corner k over the opposite side. A slow
// triangle (flat, or so needle-like that the projection's coordinates lose too many digits to
// serve as a bound) has all of them zero: it is measured by the general routine only. The
// same function gives the build and the queries their values, so they agree to the bit.
struct Frame {
  Vec3 n{}, u0{}, u1{};
  double alt[3]{};
  bool slow = true;
};

inline Frame FrameOf(const Vec3& a, const Vec3& b, const Vec3& c) {
  Frame f;
  const Vec3 e0 = Sub(b, a), e1 = Sub(c, a), e2 = Sub(c, b);
  const Vec3 cross = Cross(e0, e1);
  const double area2 = std::sqrt(Dot(cross, cross));
  const double l0 = std::sqrt(Dot(e0, e0)), l1 = std::sqrt(Dot(e1, e1)), l2 = std::sqrt(Dot(e2, e2));
  const double longest = std::max({l0, l1, l2});
  // Below this ratio of smallest height to longest side the projection's coordinates lose
  // too many digits to serve as a bound.
  f.slow = IsFlat(a, b, c) || !(area2 > 1e-6 * longest * longest);
  if (f.slow) return f;
  f.n = Scale(cross, 1.0 / area2);
  DualVectors(e0, e1, f.u0, f.u1);
  f.alt[0] = area2 / l2;  // corner a over side bc
  f.alt[1] = area2 / l1;  // corner b over side ca
  f.alt[2] = area2 / l0;  // corner c over side ab
  return f;
}

// A triangle as the query keeps it, in the hierarchy's order (its position): its corners as
// indices into the vertices (which are in a Morton order of their own), its index in the
// soup, and whether it is slow (see Frame) in the top bit of that index. Everything else
// that measuring takes is worked out from the corners where it is needed, by the same
// functions as at the build.
struct TriangleRecord {
  static constexpr std::uint32_t kSlowBit = 0x80000000u;
  static constexpr std::uint32_t kHole = 0xffffffffu;  // a position that holds no triangle
  std::uint32_t corner[3];
  std::uint32_t idAndSlow;

  int Id() const { return static_cast<int>(idAndSlow & ~kSlowBit); }
  bool Slow() const { return (idAndSlow & kSlowBit) != 0; }
  bool Hole() const { return idAndSlow == kHole; }
};
static_assert(sizeof(TriangleRecord) == 16);

// The mesh as the query keeps it: vertices and the triangles' records by position.
struct MeshView {
  const Vec3* vertices;
  const TriangleRecord* triangles;
};

// The triangle at `position` as CGAL's exact predicates take it.
inline Triangle3 TriangleAt(const MeshView& mesh, std::uint32_t position) {
  const TriangleRecord& t = mesh.triangles[position];
  return Triangle3(ToPoint(mesh.vertices[t.corner[0]]), ToPoint(mesh.vertices[t.corner[1]]),
                   ToPoint(mesh.vertices[t.corner[2]]));
}

// Asks for the two cache lines that begin at `record`.
inline void PrefetchTwoLines(const void* record) {
  __builtin_prefetch(record);
  __builtin_prefetch(static_cast<const char*>(record) + 64);
}

// Buffers written whole on the pool's threads before they are read (see
// VOQUninitialisedAllocator): no serial zeroing first.
template <class T>
using Uninitialised = std::vector<T, VOQUninitialisedAllocator<T>>;

// Gives a buffer's memory back. (`v = {}` would only empty it: the braces pick the assignment
// from an initializer list, which keeps the capacity.)
template <class V>
void Free(V& v) {
  V().swap(v);
}

// One stable pass of a radix sort: `from` moved into `to` (of the same size) in the order of
// digit(x), 0 to buckets - 1, equal digits keeping their order. Runs of `run` elements are
// counted, then moved to places taken in digit-then-run order, on the pool's threads: the
// result is that of a serial pass.
template <class Buffer, class Digit>
void RadixPass(VOQThreadPool* pool, std::size_t run, const Buffer& from, Buffer& to, std::size_t buckets,
               Digit&& digit) {
  const std::size_t n = from.size();
  const std::size_t runs = (n + run - 1) / run;
  std::vector<std::size_t> start(runs * buckets, 0);
  VOQThreadPool::ForRange(pool, n, run, [&](std::size_t begin, std::size_t end) {
    std::size_t* count = &start[begin / run * buckets];
    for (std::size_t i = begin; i < end; ++i) ++count[digit(from[i])];
  });
  // Places in digit-then-run order: each digit's first place, from the digits' totals, then
  // each run's places after those of the runs before it. Both passes read the counts run by
  // run, in memory order.
  std::vector<std::size_t> next(buckets, 0);
  for (std::size_t r = 0; r < runs; ++r)
    for (std::size_t b = 0; b < buckets; ++b) next[b] += start[r * buckets + b];
  std::size_t total = 0;
  for (std::size_t b = 0; b < buckets; ++b) {
    const std::size_t c = next[b];
    next[b] = total;
    total += c;
  }
  for (std::size_t r = 0; r < runs; ++r)
    for (std::size_t b = 0; b < buckets; ++b) {
      const std::size_t c = start[r * buckets + b];
      start[r * buckets + b] = next[b];
      next[b] += c;
    }
  VOQThreadPool::ForRange(pool, n, run, [&](std::size_t begin, std::size_t end) {
    std::size_t* next = &start[begin / run * buckets];
    for (std::size_t i = begin; i < end; ++i) to[next[digit(from[i])]++] = from[i];
  });
}

// Triangles (or vertices) per run of the parallel loops of a build, and elements per run of
// its radix passes (whose runs each count into 4096 buckets).
constexpr std::size_t kBuildRun = 1024;
constexpr std::size_t kRadixRun = 16384;

// The CGAL tree's primitive: a copy of one triangle and its index in the soup, made from
// the record at a position.
class TrianglePrimitive {
 public:
  using Id = int;
  using Point = Point3;
  using Datum = Triangle3;

  TrianglePrimitive() = default;
  TrianglePrimitive(std::vector<std::uint32_t>::const_iterator it, const MeshView& mesh)
      : triangle_(TriangleAt(mesh, *it)), id_(mesh.triangles[*it].Id()) {}

  const Datum& datum() const { return triangle_; }
  Id id() const { return id_; }
  const Point& reference_point() const { return triangle_.vertex(0); }

 private:
  Triangle3 triangle_;
  Id id_ = -1;
};

using Traits = CGAL::AABB_traits<Kernel, TrianglePrimitive>;
using Tree = CGAL::AABB_tree<Traits>;

// Best answer of a nearest search so far. Equal distances go to the lower triangle index, so
// the answer depends neither on the order of the visit nor on a hint.
//
// A triangle may be passed over unmeasured only when it cannot tie: when a lower bound of its
// distance exceeds the best distance by more than `slack`, what rounding can take off a
// measured distance (a few units in the last place of the coordinates). A point on a vertex
// or an edge is at distance 0 from several triangles, whose bounds may come out a few units
// in the last place above 0: it still gets the lowest of them, whichever the search meets
// first.
struct NearestCandidate {
  NearestCandidate(double bound2, double slackDistance) : squaredDistance(bound2), slack(slackDistance) {
    reach2 = Reach();
  }

  double squaredDistance;
  ClosestPoint closest{};
  int triangle = std::numeric_limits<int>::max();
  std::uint32_t position = 0;  // of the triangle in the hierarchy's order
  double slack;                // in mesh units
  double reach2;               // (best distance + slack)^2: bounds above it cannot tie
  // The triangle's unit normal when the measure that found it worked it out, else 0.
  Vec3 normal{0, 0, 0};

  bool Found() const { return triangle != std::numeric_limits<int>::max(); }
  void Offer(const ClosestPoint& c, int id, std::uint32_t at, const Vec3& unitNormal = Vec3{0, 0, 0}) {
    if (c.squaredDistance < squaredDistance || (c.squaredDistance == squaredDistance && id < triangle)) {
      squaredDistance = c.squaredDistance;
      closest = c;
      triangle = id;
      position = at;
      normal = unitNormal;
      reach2 = Reach();
    }
  }

 private:
  double Reach() const {
    const double d = std::sqrt(squaredDistance) + slack;
    return d * d;
  }
};

// Spreads the low 21 bits of v so that two zero bits follow each one.
inline std::uint64_t Spread3(std::uint64_t v) {
  v &= 0x1fffff;
  v = (v | v << 32) & 0x1f00000000ffffULL;
  v = (v | v << 16) & 0x1f0000ff0000ffULL;
  v = (v | v << 8) & 0x100f00f00f00f00fULL;
  v = (v | v << 4) & 0x10c30c30c30c30c3ULL;
  v = (v | v << 2) & 0x1249249249249249ULL;
  return v;
}

// Float bounds that contain the double interval [lo, hi] relative to `origin`. One float step
// of widening beyond the outward rounding covers the rounding of the subtraction as well, so
// pruning against these boxes never drops a triangle that a search in double would keep.
inline void OutwardFloat(double lo, double hi, float& flo, float& fhi) {
  flo = static_cast<float>(lo);
  if (static_cast<double>(flo) > lo) flo = std::nextafter(flo, -FLT_MAX);
  flo = std::nextafter(flo, -FLT_MAX);
  fhi = static_cast<float>(hi);
  if (static_cast<double>(fhi) < hi) fhi = std::nextafter(fhi, FLT_MAX);
  fhi = std::nextafter(fhi, FLT_MAX);
}

// Bounding volume hierarchy for nearest-point queries, four children per node; it also
// picks the candidate triangles of line queries.
//
// The CGAL tree answers segment listings with its exact predicates, but for distances it
// walks one triangle per leaf through binary nodes, about 50 box tests per point on a
// 200,000-triangle terrain, which held batches to 0.57 million points a second. Here a node
// holds the boxes of its four children side by side in floats (relative to the centre of the
// mesh, rounded outward), so one SSE pass measures all four. A leaf holds four triangles'
// planes in the same layout (corner, normal, the vectors that give the projection's
// coordinates, the heights over the sides), so that one pass bounds their distances from the
// height over each plane and the distance beyond the sides; only the triangles within reach
// are measured in double, from their records next to each other in leaf order. The walk goes
// nearest box first and drops every box and triangle farther than the best distance found so
// far; with it batches of survey points run at 1.3 to 2 million points a second.
//
// Exactness: a box or plane bound is only used to drop candidates, and it is made a lower
// bound of the true distance (outward rounding of the boxes, margins of float steps for the
// rounding of the query point, of the data and of the products, and a shrink of the float
// sum), so the nearest triangle found is the one an exhaustive search in double would find.
class NearestBvh {
 public:
  // Builds the hierarchy over the soup's triangles and fills `vertices` with the soup's
  // vertices in a Morton order of their positions (so that the corners of nearby triangles lie
  // near each other in memory); the triangles' records refer to them. The hierarchy reads
  // them, and they must outlive it unchanged. With a pool, the loops run on its threads; the
  // hierarchy is the same.
  void Build(const VOQTriangleSoup& mesh, Uninitialised<Vec3>& vertices, VOQThreadPool* pool);
  void Search(const Vec3& q, NearestCandidate& best) const;
  // The box of the triangles' corners, in the mesh's coordinates.
  std::array<Vec3, 2> Box() const { return box_; }
  // Positions of the triangles whose boxes the segment [p, p + d] may meet: every one it
  // meets, and a few it only passes near (boxes widened by a few units in the last place of
  // the mesh's coordinates).
  void TrianglesNearSegment(const Vec3& p, const Vec3& d, std::vector<std::uint32_t>& positions) const;
  // Offers one triangle (by its position in the hierarchy's order, NearestCandidate::position),
  // measured as the search measures it, so that a hint changes nothing but the speed.
  void OfferTriangle(const Vec3& q, std::uint32_t position, NearestCandidate& best) const {
    Offer(position, q, best);
  }
  // The `slack` of NearestCandidate for a query point q: 16 units in the last place of the
  // largest coordinate of q or of the mesh, above the rounding of a measured nearest point.
  double Slack(const Vec3& q) const {
    return 16 * DBL_EPSILON * std::max({scale_, std::abs(q[0]), std::abs(q[1]), std::abs(q[2])});
  }
  // The unit normal of the triangle at `position` (0 for a flat one), as UnitNormal gives it.
  Vec3 NormalAt(std::uint32_t position) const {
    const TriangleRecord& t = triangles_[position];
    return UnitNormal(vertices_[t.corner[0]], vertices_[t.corner[1]], vertices_[t.corner[2]]);
  }
  std::size_t TriangleCount() const { return count_; }
  // The records of the triangles by position, holes included (TriangleRecord::Hole).
  const TriangleRecord* Records() const { return triangles_.data(); }
  std::size_t Positions() const { return triangles_.size(); }

 private:
  // A child that is a leaf: kLeafBit | the position of its first lane (see Leaf4).
  static constexpr std::uint32_t kLeafBit = 0x80000000u;
  static constexpr std::uint32_t kNone = 0xffffffffu;     // an unused child slot
  static constexpr std::uint32_t kLeafSize = 4;

  // Four boxes by axis, relative to origin_; unused ones empty. Rows of four floats, aligned
  // to 16 bytes within the node for SSE loads.
  struct alignas(16) Box4 {
    float lo[3][4];
    float hi[3][4];
  };
  struct alignas(64) Node4 {  // two cache lines
    Box4 box;
    std::uint32_t child[4];  // node index, leaf (see kLeafBit), or kNone
    std::uint32_t count;     // children in use, slots 0 to count - 1
  };
  static_assert(sizeof(Node4) == 128);
  // A block of four lanes: up to four triangles side by side in floats, relative to origin_,
  // for a lower bound of their distances in one SSE pass (see Bounds). A leaf holds one to
  // four lanes in a row of a block; a block holds the leaves of nearby parts of the
  // hierarchy (see Packer), so that few lanes stay empty. Lane k of block b is position
  // 4b + k: corner a and the Frame's n, u0, u1 and alt.
  // A slot whose bound cannot be trusted in float (a slow triangle, or one so obtuse that the
  // rounding of its coordinates grows more than fourfold) is all zeros: its bound is 0, so it
  // is always measured in double.
  struct alignas(64) Leaf4 {
    float a[3][4];
    float n[3][4];
    float u0[3][4];
    float u1[3][4];
    float alt[3][4];
    std::uint32_t first;       // 4 times the block's index: the position of lane 0
    std::uint8_t used;         // mask of the lanes that hold a triangle
    std::uint8_t leafLanes[4]; // for the leaf whose first lane is k, the mask of its lanes
  };
  static_assert(sizeof(Leaf4) == 256);
  struct Range {
    std::uint32_t begin, end;
  };

  // A box in float relative to origin_, as the nodes keep them.
  struct FloatBox {
    float lo[3];
    float hi[3];
  };
  // Both answer the reference of the subtree and set `box` to the box of its triangles.
  // Outward rounding is monotone, so the union of the children's float boxes is the float
  // box of the union, and boxes are gathered bottom-up.
  // Places leaves in blocks as they are made, in the order of the walk: each in the open
  // block (of the last kOpen opened that still have room) whose free lanes it fills best,
  // else in a new one. 3.7 triangles a block on a terrain, against 2.8 with a block a leaf.
  struct Packer {
    static constexpr int kOpen = 4;
    std::uint32_t nextBlock = 0;
    int open = 0;
    std::uint32_t block[kOpen]{};
    std::uint32_t usedLanes[kOpen]{};  // lanes 0 to usedLanes - 1 of the block are taken
    // The first position of `count` lanes in a row; opens a block when none has room.
    std::uint32_t Place(std::uint32_t count, bool& opened);
  };
  // Nodes of a hierarchy or of one of its subtrees, referring to each other by their indices
  // in this array, and the packer of its leaves (blocks have their places in leaves_ from the
  // start; a forest that only counts them writes none).
  struct Forest {
    Uninitialised<Node4> nodes;
    Packer packer;
    bool countOnly = false;
  };
  // A subtree built apart: its forest, the reference of its root in it, its box, where its
  // nodes go in the whole hierarchy, and its blocks: how many, and the first one's place in
  // leaves_.
  struct Subtree {
    Range range;
    Forest forest;
    std::uint32_t root = 0;
    FloatBox box{};
    std::uint32_t nodeBase = 0;
    std::uint32_t blockCount = 0, blockBase = 0;
  };
  // Levels of the hierarchy above the subtrees that are built apart (on the pool's threads):
  // up to 4^3 = 64 of them, whatever the threads, so that the layout is always the same.
  static constexpr int kSubtreeDepth = 3;
  // Builds the subtree of [begin, end) into `out`, its leaves into leaves_ at their places.
  // At depth kSubtreeDepth, a range too large for a leaf is handed to `atDepth` (when
  // given), which answers its reference and box.
  using AtDepth = std::function<std::uint32_t(Forest& out, Range range, FloatBox& box)>;
  std::uint32_t BuildNode(Forest& out, std::uint32_t begin, std::uint32_t end, FloatBox& box, int depth,
                          const AtDepth* atDepth);
  std::uint32_t BuildLeaf(Forest& out, std::uint32_t begin, std::uint32_t end, FloatBox& box);
  // The parts a node over [begin, end) (more than a leaf holds) has as children, into
  // `parts`; answers their number, 2 to 4.
  int Parts(std::uint32_t begin, std::uint32_t end, Range parts[4]) const;
  // Walks the subtree BuildNode makes over [begin, end), placing its leaves with `packer` in
  // the same order.
  void PlaceLeaves(std::uint32_t begin, std::uint32_t end, Packer& packer) const;
  // The whole hierarchy into nodes_ and leaves_: the subtrees below kSubtreeDepth are built
  // on the pool's threads, then the levels above them join them in order.
  void BuildHierarchy(std::uint32_t n, VOQThreadPool* pool);
  // Where to cut a range of triangles in Morton order in two: at the highest bit in which
  // their codes differ when that leaves at least a quarter on each side (the halves are then
  // the two cells of the code's subdivision, whose boxes do not overlap), else in the middle.
  // (Cuts moved to multiples of four, for full leaves, cost a tenth of the speed: a leaf
  // across a cell's border has a box that spans both cells' triangles.)
  std::uint32_t SplitPoint(Range range) const;
  // 48-bit Morton code (16 bits an axis) of a point of the cube around the mesh's box.
  std::uint64_t MortonCode(const Vec3& p) const;
  // Asks for the first cache lines of a node or a leaf by its reference.
  void Prefetch(std::uint32_t ref) const {
    if (ref & kLeafBit)
      PrefetchTwoLines(&leaves_[(ref & ~kLeafBit) / 4]);
    else
      PrefetchTwoLines(&nodes_[ref]);
  }
  // Measures q against the triangle at position k of triangles_.
  void Offer(std::uint32_t k, const Vec3& q, NearestCandidate& best) const;
  // Lower bounds of the squared distances from r to the four boxes, and the mask of those
  // that are not above `bound` (bit k for box k).
  static int Distances(const Box4& box, const float r[3], float margin, float bound, float out[4]);
  // The same for the triangles of a leaf: from their planes' heights and the distances of
  // the projection beyond their sides, each reduced by `margin` for the rounding in float.
  static int Bounds(const Leaf4& leaf, const float r[3], float margin, float bound, float out[4]);
  // Fills the leaf's float slots from its triangles' records and sets their slow bits.
  void FillLeaf(Leaf4& leaf);

  Vec3 origin_{0, 0, 0};
  std::array<Vec3, 2> box_{};
  double extent_ = 0;  // largest coordinate of a box relative to origin_
  double scale_ = 0;   // largest magnitude of a coordinate of the mesh's box
  std::uint32_t root_ = 0;
  const Vec3* vertices_ = nullptr;  // the owner's, in Morton order
  Uninitialised<Node4> nodes_;
  Uninitialised<Leaf4> leaves_;               // the blocks
  Uninitialised<TriangleRecord> triangles_;  // by position, four a block
  std::size_t count_ = 0;                    // triangles

  // Build scratch: the position of the triangle k-th in the Morton order.
  Uninitialised<std::uint32_t> placed_;

  // Build scratch: the triangles in the order of the hierarchy (the Morton order of the
  // centres of their boxes) with their codes, ascending, and their float boxes.
  Uninitialised<std::uint32_t> order_;
  Uninitialised<std::uint64_t> codes_;
  Uninitialised<FloatBox> boxes_;  // by soup index
};

// The box of a soup triangle's corners.
inline std::array<Vec3, 2> BoundsOf(const VOQTriangleSoup& mesh, std::size_t t) {
  const Vec3& a = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t][0])];
  const Vec3& b = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t][1])];
  const Vec3& c = mesh.vertices[static_cast<std::size_t>(mesh.triangles[t][2])];
  std::array<Vec3, 2> box;
  for (int i = 0; i < 3; ++i) {
    box[0][i] = std::min({a[i], b[i], c[i]});
    box[1][i] = std::max({a[i], b[i], c[i]});
  }
  return box;
}

// The indices 0 to n - 1 in the order of their codes code(i), equal codes in index order,
// into `order` (and the codes, ascending, into `codes` when given): four passes of a stable
// 12-bit radix sort of 48-bit codes on the pool's threads, O(n), the same whatever the threads.
template <class Code>
void SortByCode(VOQThreadPool* pool, std::size_t n, Code&& code, Uninitialised<std::uint32_t>& order,
                Uninitialised<std::uint64_t>* codes) {
  Uninitialised<std::pair<std::uint64_t, std::uint32_t>> keyed(n), swap(n);
  VOQThreadPool::ForRange(pool, n, kBuildRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) keyed[i] = {code(i), static_cast<std::uint32_t>(i)};
  });
  for (int shift = 0; shift < 48; shift += 12) {
    RadixPass(pool, kRadixRun, keyed, swap, 4096, [shift](const std::pair<std::uint64_t, std::uint32_t>& k) {
      return static_cast<std::size_t>((k.first >> shift) & 4095);
    });
    keyed.swap(swap);
  }
  Free(swap);
  order.resize(n);
  if (codes) codes->resize(n);
  VOQThreadPool::ForRange(pool, n, kBuildRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      if (codes) (*codes)[k] = keyed[k].first;
      order[k] = keyed[k].second;
    }
  });
}

std::uint64_t NearestBvh::MortonCode(const Vec3& p) const {
  const double span = std::max(2 * extent_, 1e-300);
  constexpr double kCells = 65535.0;
  std::uint64_t code = 0;
  for (int i = 0; i < 3; ++i) {
    const double u = (p[i] - origin_[i] + extent_) / span * kCells;
    code |= Spread3(static_cast<std::uint64_t>(std::clamp(u, 0.0, kCells))) << i;
  }
  return code;
}

void NearestBvh::Build(const VOQTriangleSoup& mesh, Uninitialised<Vec3>& vertices, VOQThreadPool* pool) {
  const std::size_t n = mesh.triangles.size();
  const std::size_t nv = mesh.vertices.size();
  // Boxes by run, then the mesh's box from the runs' boxes (min and max are exact: the same
  // box whatever the cut).
  const std::size_t runs = (n + kBuildRun - 1) / kBuildRun;
  std::vector<std::array<Vec3, 2>> runBox(runs, {Vec3{DBL_MAX, DBL_MAX, DBL_MAX}, Vec3{-DBL_MAX, -DBL_MAX, -DBL_MAX}});
  VOQThreadPool::ForRange(pool, n, kBuildRun, [&](std::size_t begin, std::size_t end) {
    auto& [lo, hi] = runBox[begin / kBuildRun];
    for (std::size_t t = begin; t < end; ++t) {
      const auto bounds = BoundsOf(mesh, t);
      for (int i = 0; i < 3; ++i) {
        lo[i] = std::min(lo[i], bounds[0][i]);
        hi[i] = std::max(hi[i], bounds[1][i]);
      }
    }
  });
  Vec3 lo{DBL_MAX, DBL_MAX, DBL_MAX}, hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (const auto& [runLo, runHi] : runBox)
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], runLo[i]);
      hi[i] = std::max(hi[i], runHi[i]);
    }
  box_ = {lo, hi};
  extent_ = 0;
  scale_ = 0;
  for (int i = 0; i < 3; ++i) {
    origin_[i] = 0.5 * (lo[i] + hi[i]);
    extent_ = std::max({extent_, std::abs(lo[i] - origin_[i]), std::abs(hi[i] - origin_[i])});
    scale_ = std::max({scale_, std::abs(lo[i]), std::abs(hi[i])});
  }
  // The triangles in the Morton order of their box centres. Equal codes keep the soup order,
  // so the build is deterministic. The float box of every triangle is taken on the way (the
  // code of triangle t is asked for once, by the run that holds t), in soup order, where its
  // corners are read in order: the leaves' boxes are their unions (outward rounding is
  // monotone, so this is the float box of a leaf's triangles).
  boxes_.resize(n);
  SortByCode(
      pool, n,
      [&](std::size_t t) {
        const auto bounds = BoundsOf(mesh, t);
        Vec3 centre;
        for (int i = 0; i < 3; ++i) {
          centre[i] = 0.5 * (bounds[0][i] + bounds[1][i]);
          OutwardFloat(bounds[0][i] - origin_[i], bounds[1][i] - origin_[i], boxes_[t].lo[i], boxes_[t].hi[i]);
        }
        return MortonCode(centre);
      },
      order_, &codes_);
  BuildHierarchy(static_cast<std::uint32_t>(n), pool);
  Free(boxes_);
  Free(codes_);
  // The vertices in the Morton order of their positions, and the triangles' records in the
  // hierarchy's order, their corners renumbered.
  {
    Uninitialised<std::uint32_t> byCode;
    SortByCode(pool, nv, [&](std::size_t v) { return MortonCode(mesh.vertices[v]); }, byCode, nullptr);
    Uninitialised<std::uint32_t> rank(nv);
    vertices.resize(nv);
    VOQThreadPool::ForRange(pool, nv, kBuildRun, [&](std::size_t begin, std::size_t end) {
      for (std::size_t r = begin; r < end; ++r) {
        vertices[r] = mesh.vertices[byCode[r]];
        rank[byCode[r]] = static_cast<std::uint32_t>(r);
      }
    });
    Free(byCode);
    triangles_.resize(4 * leaves_.size());
    VOQThreadPool::ForRange(pool, leaves_.size(), kBuildRun, [&](std::size_t begin, std::size_t end) {
      for (std::size_t b = begin; b < end; ++b)
        for (std::size_t lane = 0; lane < 4; ++lane)
          if (!(leaves_[b].used >> lane & 1)) triangles_[4 * b + lane] = {{0, 0, 0}, TriangleRecord::kHole};
    });
    VOQThreadPool::ForRange(pool, n, kBuildRun, [&](std::size_t begin, std::size_t end) {
      for (std::size_t k = begin; k < end; ++k) {
        const std::uint32_t t = order_[k];
        TriangleRecord& record = triangles_[placed_[k]];
        for (std::size_t i = 0; i < 3; ++i)
          record.corner[i] = rank[static_cast<std::size_t>(mesh.triangles[t][i])];
        record.idAndSlow = t;
      }
    });
  }
  Free(order_);
  Free(placed_);
  count_ = n;
  vertices_ = vertices.data();
  VOQThreadPool::ForRange(pool, leaves_.size(), kBuildRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t l = begin; l < end; ++l) FillLeaf(leaves_[l]);
  });
}

void NearestBvh::FillLeaf(Leaf4& leaf) {
  for (int slot = 0; slot < 4; ++slot) {
    const bool used = (leaf.used >> slot & 1) != 0;
    Frame f;
    Vec3 a{0, 0, 0};
    if (used) {
      TriangleRecord& record = triangles_[leaf.first + static_cast<std::uint32_t>(slot)];
      a = vertices_[record.corner[0]];
      f = FrameOf(a, vertices_[record.corner[1]], vertices_[record.corner[2]]);
      if (f.slow) record.idAndSlow |= TriangleRecord::kSlowBit;
    }
    // |u0| alt[1] and |u1| alt[2] are 1; (|u0| + |u1|) alt[0] grows as the angle at a opens.
    const bool trusted = used && !f.slow && (std::sqrt(Dot(f.u0, f.u0)) + std::sqrt(Dot(f.u1, f.u1))) * f.alt[0] <= 4.0;
    for (int i = 0; i < 3; ++i) {
      leaf.a[i][slot] = trusted ? static_cast<float>(a[i] - origin_[i]) : 0.0f;
      leaf.n[i][slot] = trusted ? static_cast<float>(f.n[i]) : 0.0f;
      leaf.u0[i][slot] = trusted ? static_cast<float>(f.u0[i]) : 0.0f;
      leaf.u1[i][slot] = trusted ? static_cast<float>(f.u1[i]) : 0.0f;
      leaf.alt[i][slot] = trusted ? static_cast<float>(f.alt[i]) : 0.0f;
    }
  }
}

std::uint32_t NearestBvh::SplitPoint(Range range) const {
  const std::uint32_t size = range.end - range.begin, mid = range.begin + size / 2;
  const std::uint64_t first = codes_[range.begin], last = codes_[range.end - 1];
  if (first == last) return mid;
  // The codes of the range share every bit above `bit`; those with it set come last.
  const int bit = 63 - __builtin_clzll(first ^ last);
  const std::uint64_t upper = (last >> bit) << bit;
  const auto cut = std::lower_bound(codes_.begin() + range.begin, codes_.begin() + range.end, upper);
  const std::uint32_t at = static_cast<std::uint32_t>(cut - codes_.begin());
  return at >= range.begin + size / 4 && at <= range.end - size / 4 ? at : mid;
}

std::uint32_t NearestBvh::Packer::Place(std::uint32_t count, bool& opened) {
  int best = -1;
  for (int k = 0; k < open; ++k)
    if (usedLanes[k] + count <= 4 && (best < 0 || usedLanes[k] > usedLanes[best])) best = k;
  opened = best < 0;
  if (opened) {
    if (open == kOpen) {
      std::copy(block + 1, block + kOpen, block);
      std::copy(usedLanes + 1, usedLanes + kOpen, usedLanes);
      --open;
    }
    best = open++;
    block[best] = nextBlock++;
    usedLanes[best] = 0;
  }
  const std::uint32_t at = 4 * block[best] + usedLanes[best];
  usedLanes[best] += count;
  if (usedLanes[best] == 4) {
    std::copy(block + best + 1, block + open, block + best);
    std::copy(usedLanes + best + 1, usedLanes + open, usedLanes + best);
    --open;
  }
  return at;
}

std::uint32_t NearestBvh::BuildLeaf(Forest& out, std::uint32_t begin, std::uint32_t end, FloatBox& box) {
  // The triangles' data is filled in once they have their places (FillLeaf).
  for (int i = 0; i < 3; ++i) box.lo[i] = FLT_MAX, box.hi[i] = -FLT_MAX;
  for (std::uint32_t k = begin; k < end; ++k) {
    const FloatBox& b = boxes_[order_[k]];
    for (int i = 0; i < 3; ++i) {
      box.lo[i] = std::min(box.lo[i], b.lo[i]);
      box.hi[i] = std::max(box.hi[i], b.hi[i]);
    }
  }
  bool opened = false;
  const std::uint32_t at = out.packer.Place(end - begin, opened);
  const std::uint32_t block = at / 4, lanes = ((1u << (end - begin)) - 1) << (at % 4);
  if (!out.countOnly) {
    Leaf4& leaf = leaves_[block];
    if (opened) {
      leaf = Leaf4{};
      leaf.first = 4 * block;
    }
    leaf.used = static_cast<std::uint8_t>(leaf.used | lanes);
    leaf.leafLanes[at % 4] = static_cast<std::uint8_t>(lanes);
    for (std::uint32_t k = begin; k < end; ++k) placed_[k] = at + (k - begin);
  }
  return kLeafBit | at;
}

int NearestBvh::Parts(std::uint32_t begin, std::uint32_t end, Range parts[4]) const {
  int count = 0;
  const std::uint32_t mid = SplitPoint({begin, end});
  for (Range half : {Range{begin, mid}, Range{mid, end}}) {
    if (half.end - half.begin <= kLeafSize) {
      parts[count++] = half;
    } else {
      const std::uint32_t quarter = SplitPoint(half);
      parts[count++] = {half.begin, quarter};
      parts[count++] = {quarter, half.end};
    }
  }
  return count;
}

void NearestBvh::PlaceLeaves(std::uint32_t begin, std::uint32_t end, Packer& packer) const {
  if (end - begin <= kLeafSize) {
    bool opened = false;
    packer.Place(end - begin, opened);
    return;
  }
  Range parts[4];
  const int count = Parts(begin, end, parts);
  for (int k = 0; k < count; ++k) PlaceLeaves(parts[k].begin, parts[k].end, packer);
}

// Two levels of splits (SplitPoint) give up to four children; a part small enough for a leaf is
// not split further. O(n log n) over the whole build.
std::uint32_t NearestBvh::BuildNode(Forest& out, std::uint32_t begin, std::uint32_t end, FloatBox& box, int depth,
                                    const AtDepth* atDepth) {
  if (end - begin <= kLeafSize) return BuildLeaf(out, begin, end, box);
  if (atDepth && depth == kSubtreeDepth) return (*atDepth)(out, {begin, end}, box);
  Range parts[4];
  const int count = Parts(begin, end, parts);
  const std::uint32_t index = static_cast<std::uint32_t>(out.nodes.size());
  out.nodes.emplace_back();
  Node4 node{};
  node.count = static_cast<std::uint32_t>(count);
  for (int i = 0; i < 3; ++i) box.lo[i] = FLT_MAX, box.hi[i] = -FLT_MAX;
  for (int slot = 0; slot < 4; ++slot) {
    if (slot < count) {
      FloatBox child;
      node.child[slot] = BuildNode(out, parts[slot].begin, parts[slot].end, child, depth + 1, atDepth);
      for (int i = 0; i < 3; ++i) {
        node.box.lo[i][slot] = child.lo[i];
        node.box.hi[i][slot] = child.hi[i];
        box.lo[i] = std::min(box.lo[i], child.lo[i]);
        box.hi[i] = std::max(box.hi[i], child.hi[i]);
      }
    } else {
      for (int i = 0; i < 3; ++i) node.box.lo[i][slot] = FLT_MAX, node.box.hi[i][slot] = -FLT_MAX;
      node.child[slot] = kNone;
    }
  }
  // The nodes grow during the recursion: the node is finished in a local and stored after.
  out.nodes[index] = node;
  return index;
}

void NearestBvh::BuildHierarchy(std::uint32_t n, VOQThreadPool* pool) {
  // The ranges of the subtrees, in the order the levels above meet them, and the blocks of
  // the leaves those levels make themselves.
  std::vector<Subtree> subtrees;
  std::uint32_t blocksAbove = 0;
  {
    Forest scratch;
    scratch.countOnly = true;
    FloatBox ignored;
    const AtDepth note = [&subtrees](Forest&, Range range, FloatBox&) {
      Subtree t;
      t.range = range;
      subtrees.push_back(std::move(t));
      return std::uint32_t{0};
    };
    BuildNode(scratch, 0, n, ignored, 0, &note);
    blocksAbove = scratch.packer.nextBlock;
  }
  pool = subtrees.size() > 1 ? pool : nullptr;
  // Every block's place, so that the subtrees write their leaves where they stay: each
  // subtree packs its own leaves into blocks of its own, counted first, in the order of the
  // walk; the levels above pack theirs after them all.
  VOQThreadPool::ForRange(pool, subtrees.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      Packer count;
      PlaceLeaves(subtrees[k].range.begin, subtrees[k].range.end, count);
      subtrees[k].blockCount = count.nextBlock;
    }
  });
  std::uint32_t blocks = 0;
  for (Subtree& t : subtrees) {
    t.blockBase = blocks;
    blocks += t.blockCount;
  }
  leaves_.resize(blocks + blocksAbove);
  placed_.resize(n);
  // The subtrees' arrays are allocated here, on the caller's thread, so that the memory goes
  // back to the caller's allocator once they are joined (a block freed by another thread than
  // the one that allocated it returns to that thread's arena, where later work cannot use it).
  for (Subtree& t : subtrees) t.forest.nodes.reserve((t.range.end - t.range.begin) / 8 + 1);
  VOQThreadPool::ForRange(pool, subtrees.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      Subtree& t = subtrees[k];
      t.forest.packer.nextBlock = t.blockBase;
      t.root = BuildNode(t.forest, t.range.begin, t.range.end, t.box, 0, nullptr);
    }
  });
  std::size_t nodes = 0;
  for (const Subtree& t : subtrees) nodes += t.forest.nodes.size();
  Forest all;
  all.nodes.reserve(nodes + 64);
  all.packer.nextBlock = blocks;
  std::size_t next = 0;
  // Each subtree takes its place where the levels above meet it, after the nodes before it;
  // it is copied there afterwards, on the pool's threads, where its pages are first touched.
  auto moved = [](const Subtree& t, std::uint32_t ref) {
    if (ref == kNone || (ref & kLeafBit)) return ref;
    return ref + t.nodeBase;
  };
  const AtDepth join = [&](Forest& out, Range, FloatBox& box) {
    Subtree& t = subtrees[next++];
    t.nodeBase = static_cast<std::uint32_t>(out.nodes.size());
    out.nodes.resize(out.nodes.size() + t.forest.nodes.size());
    box = t.box;
    return moved(t, t.root);
  };
  FloatBox box;
  root_ = BuildNode(all, 0, n, box, 0, &join);
  VOQThreadPool::ForRange(pool, subtrees.size(), 1, [&](std::size_t begin, std::size_t end) {
    for (std::size_t k = begin; k < end; ++k) {
      const Subtree& t = subtrees[k];
      Node4* to = &all.nodes[t.nodeBase];
      for (Node4 node : t.forest.nodes) {
        for (std::uint32_t& child : node.child) child = moved(t, child);
        *to++ = node;
      }
    }
  });
  for (Subtree& t : subtrees) t.forest = {};
  nodes_ = std::move(all.nodes);
}

int NearestBvh::Distances(const Box4& box, const float r[3], float margin, float bound, float out[4]) {
  // The shrink covers the rounding of the three squares and two sums in float.
  constexpr float kShrink = 1.0f - 1.0f / (1 << 20);
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  const __m128 m = _mm_set1_ps(margin);
  __m128 sum = zero;
  for (int i = 0; i < 3; ++i) {
    const __m128 ri = _mm_set1_ps(r[i]);
    const __m128 below = _mm_sub_ps(_mm_load_ps(box.lo[i]), ri);
    const __m128 above = _mm_sub_ps(ri, _mm_load_ps(box.hi[i]));
    const __m128 e = _mm_max_ps(_mm_sub_ps(_mm_max_ps(below, above), m), zero);
    sum = _mm_add_ps(sum, _mm_mul_ps(e, e));
  }
  sum = _mm_mul_ps(sum, _mm_set1_ps(kShrink));
  _mm_storeu_ps(out, sum);
  return _mm_movemask_ps(_mm_cmple_ps(sum, _mm_set1_ps(bound)));
#else
  int mask = 0;
  for (int k = 0; k < 4; ++k) {
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
      const float e = std::max(std::max(box.lo[i][k] - r[i], r[i] - box.hi[i][k]) - margin, 0.0f);
      sum += e * e;
    }
    out[k] = sum * kShrink;
    if (out[k] <= bound) mask |= 1 << k;
  }
  return mask;
#endif
}

int NearestBvh::Bounds(const Leaf4& leaf, const float r[3], float margin, float bound, float out[4]) {
  constexpr float kShrink = 1.0f - 1.0f / (1 << 20);
#if defined(__SSE2__)
  const __m128 zero = _mm_setzero_ps();
  const __m128 one = _mm_set1_ps(1.0f);
  const __m128 m = _mm_set1_ps(margin);
  const __m128 sign = _mm_set1_ps(-0.0f);
  __m128 w[3];
  for (int i = 0; i < 3; ++i) w[i] = _mm_sub_ps(_mm_set1_ps(r[i]), _mm_load_ps(leaf.a[i]));
  auto dot = [&w](const float (&v)[3][4]) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_load_ps(v[0]), w[0]), _mm_mul_ps(_mm_load_ps(v[1]), w[1])),
                      _mm_mul_ps(_mm_load_ps(v[2]), w[2]));
  };
  const __m128 h = _mm_andnot_ps(sign, dot(leaf.n));
  const __m128 u = dot(leaf.u0), v = dot(leaf.u1);
  const __m128 beyondCa = _mm_mul_ps(_mm_xor_ps(u, sign), _mm_load_ps(leaf.alt[1]));
  const __m128 beyondAb = _mm_mul_ps(_mm_xor_ps(v, sign), _mm_load_ps(leaf.alt[2]));
  const __m128 beyondBc = _mm_mul_ps(_mm_sub_ps(_mm_add_ps(u, v), one), _mm_load_ps(leaf.alt[0]));
  const __m128 beyond = _mm_max_ps(_mm_max_ps(beyondCa, beyondAb), beyondBc);
  // maxps answers its second operand when the first is NaN (a query beyond float range):
  // such a bound is 0 and keeps the triangle.
  const __m128 eh = _mm_max_ps(_mm_sub_ps(h, m), zero);
  const __m128 eb = _mm_max_ps(_mm_sub_ps(beyond, m), zero);
  __m128 sum = _mm_add_ps(_mm_mul_ps(eh, eh), _mm_mul_ps(eb, eb));
  sum = _mm_mul_ps(sum, _mm_set1_ps(kShrink));
  _mm_storeu_ps(out, sum);
  return _mm_movemask_ps(_mm_cmple_ps(sum, _mm_set1_ps(bound)));
#else
  int mask = 0;
  for (int k = 0; k < 4; ++k) {
    float w[3], h = 0, u = 0, v = 0;
    for (int i = 0; i < 3; ++i) w[i] = r[i] - leaf.a[i][k];
    for (int i = 0; i < 3; ++i) h += leaf.n[i][k] * w[i], u += leaf.u0[i][k] * w[i], v += leaf.u1[i][k] * w[i];
    const float beyond = std::max({-u * leaf.alt[1][k], -v * leaf.alt[2][k], (u + v - 1) * leaf.alt[0][k]});
    const float eh = std::isnan(h) ? 0.0f : std::max(std::abs(h) - margin, 0.0f);
    const float eb = std::isnan(beyond) ? 0.0f : std::max(beyond - margin, 0.0f);
    out[k] = (eh * eh + eb * eb) * kShrink;
    if (out[k] <= bound) mask |= 1 << k;
  }
  return mask;
#endif
}

void NearestBvh::Offer(std::uint32_t k, const Vec3& q, NearestCandidate& best) const {
  const TriangleRecord& t = triangles_[k];
  const Vec3& a = vertices_[t.corner[0]];
  const Vec3& b = vertices_[t.corner[1]];
  const Vec3& c = vertices_[t.corner[2]];
  const bool slow = t.Slow();
  const int id = t.Id();
  if (!slow) {
    // Inside the triangle the projection is the nearest point. Outside, the general routine
    // measures it: the float bound of its leaf has already found it within reach, and a
    // bound in double (the height over the plane and the distance beyond the sides) would
    // turn away few of those (under one in ten on a terrain) for the square roots it costs.
    // The dual vectors and the normal are those of FrameOf, to the bit (the same operations
    // on the same corners).
    const Vec3 e0 = Sub(b, a), e1 = Sub(c, a);
    Vec3 u0, u1;
    DualVectors(e0, e1, u0, u1);
    const Vec3 w = Sub(q, a);
    const double u = Dot(u0, w), v = Dot(u1, w);
    if (u >= 0 && v >= 0 && u + v - 1 <= 0) {
      const Vec3 cross = Cross(e0, e1);
      const Vec3 n = Scale(cross, 1.0 / std::sqrt(Dot(cross, cross)));
      const double h = Dot(n, w);
      best.Offer({Sub(q, Scale(n, h)), h * h, Region::Face}, id, k, n);
      return;
    }
  }
  best.Offer(ClosestOnTriangle(q, a, b, c, slow && IsFlat(a, b, c)), id, k);
}

namespace {

// A float not below x (x >= 0): rounding to nearest loses at most half a float step, less
// than the 2^-22 added first.
inline float FloatAtLeast(double x) { return static_cast<float>(x * (1 + 1.0 / (1 << 22))); }

}  // namespace

void NearestBvh::Search(const Vec3& q, NearestCandidate& best) const {
  const Vec3 rd = Sub(q, origin_);
  const float r[3] = {static_cast<float>(rd[0]), static_cast<float>(rd[1]), static_cast<float>(rd[2])};
  // Four float steps of the largest magnitude in play: the rounding of r, of the subtraction
  // from the box bounds and of the outward rounding are each below one. A query point beyond
  // float range makes the margin infinite, which keeps every box: slow, still exact.
  const double magnitude = extent_ + std::max({std::abs(rd[0]), std::abs(rd[1]), std::abs(rd[2])});
  const float margin = static_cast<float>(magnitude * (4.0 / (1 << 23)));
  // The heights and the distances beyond the sides of a leaf's triangles carry the rounding
  // of r, of the corners, normals and dual vectors, and of the products (below 100 float
  // steps of the magnitude for the triangles that Leaf4 trusts).
  const float planeMargin = static_cast<float>(magnitude * (1.0 / (1 << 17)));

  // Pending children, nearest on top. Every node leaves at most three behind, and a path
  // has fewer than 17 levels for 2^32 triangles, so 3 * 17 entries suffice.
  struct Pending {
    std::uint32_t ref;
    float d2;
  };
  Pending stack[56];
  int top = 0;
  std::uint32_t ref = root_;
  float bound = FloatAtLeast(best.squaredDistance);
  float d[4];
  for (;;) {
    if (ref & kLeafBit) {
      const std::uint32_t at = ref & ~kLeafBit;
      const Leaf4& leaf = leaves_[at / 4];
      int mask = Bounds(leaf, r, planeMargin, bound, d) & leaf.leafLanes[at % 4];
      // The triangles' records are read at random: their cache misses overlap when all are
      // asked for first.
      for (int rest = mask; rest != 0; rest &= rest - 1)
        __builtin_prefetch(&triangles_[leaf.first + static_cast<std::uint32_t>(__builtin_ctz(static_cast<unsigned>(rest)))]);
      while (mask != 0) {
        const int k = __builtin_ctz(static_cast<unsigned>(mask));
        mask &= mask - 1;
        const std::uint32_t position = leaf.first + static_cast<std::uint32_t>(k);
        // The best so far (often the hint) would only be measured again to the same value.
        if (static_cast<double>(d[k]) > best.squaredDistance || (position == best.position && best.Found())) continue;
        Offer(position, q, best);
      }
      bound = FloatAtLeast(best.squaredDistance);
    } else {
      const Node4& node = nodes_[ref];
      int mask = Distances(node.box, r, margin, bound, d) & ((1 << node.count) - 1);
      if (mask != 0) {
        // Visit the nearest child next; leave the others on the stack, farther ones deeper
        // (insertion into the top of the stack, at most three entries).
        int nearest = __builtin_ctz(static_cast<unsigned>(mask));
        for (int rest = mask & (mask - 1); rest != 0; rest &= rest - 1) {
          const int k = __builtin_ctz(static_cast<unsigned>(rest));
          if (d[k] < d[nearest]) nearest = k;
        }
        const int base = top;
        for (int rest = mask & ~(1 << nearest); rest != 0; rest &= rest - 1) {
          const int k = __builtin_ctz(static_cast<unsigned>(rest));
          // A child left for later is often visited after the nearest one's subtree: its
          // record is asked for now, so that its cache misses overlap that walk.
          Prefetch(node.child[k]);
          int j = top++;
          while (j > base && stack[j - 1].d2 < d[k]) {
            stack[j] = stack[j - 1];
            --j;
          }
          stack[j] = {node.child[k], d[k]};
        }
        ref = node.child[nearest];
        continue;
      }
    }
    // Next pending child still within reach of the best.
    for (;;) {
      if (top == 0) return;
      const Pending& p = stack[--top];
      if (p.d2 <= bound) {
        ref = p.ref;
        break;
      }
    }
  }
}

void NearestBvh::TrianglesNearSegment(const Vec3& p, const Vec3& d, std::vector<std::uint32_t>& positions) const {
  positions.clear();
  const Vec3 rp = Sub(p, origin_);
  // Widening: far above the rounding of rp, of the slab parameters and of the float boxes
  // (which already contain the triangles); far below any feature of a model.
  const double magnitude = extent_ + std::max({std::abs(rp[0]), std::abs(rp[1]), std::abs(rp[2])}) +
                           std::max({std::abs(d[0]), std::abs(d[1]), std::abs(d[2])});
  const double widen = magnitude * 1e-12;
  double inv[3];
  for (int i = 0; i < 3; ++i) inv[i] = d[i] != 0 ? 1.0 / d[i] : 0.0;
  // Whether the segment meets the box [lo, hi] widened: the parameter ranges in which it lies
  // within each slab, intersected with [0, 1].
  auto meets = [&](double lo0, double lo1, double lo2, double hi0, double hi1, double hi2) {
    const double lo[3] = {lo0 - widen, lo1 - widen, lo2 - widen};
    const double hi[3] = {hi0 + widen, hi1 + widen, hi2 + widen};
    double t0 = 0, t1 = 1;
    for (int i = 0; i < 3; ++i) {
      if (d[i] == 0) {
        if (rp[i] < lo[i] || rp[i] > hi[i]) return false;
        continue;
      }
      double a = (lo[i] - rp[i]) * inv[i], b = (hi[i] - rp[i]) * inv[i];
      if (a > b) std::swap(a, b);
      // Relative slack on the parameters covers the rounding of the product.
      t0 = std::max(t0, a - 1e-12 * std::abs(a));
      t1 = std::min(t1, b + 1e-12 * std::abs(b));
      if (t0 > t1) return false;
    }
    return true;
  };
  std::uint32_t stack[64];
  int top = 0;
  stack[top++] = root_;
  while (top > 0) {
    const std::uint32_t ref = stack[--top];
    if (ref & kLeafBit) {
      const std::uint32_t at = ref & ~kLeafBit;
      const Leaf4& leaf = leaves_[at / 4];
      for (std::uint32_t k = leaf.first; k < leaf.first + 4; ++k) {
        if (!(leaf.leafLanes[at % 4] >> (k - leaf.first) & 1)) continue;
        const Vec3& a = vertices_[triangles_[k].corner[0]];
        const Vec3& b = vertices_[triangles_[k].corner[1]];
        const Vec3& c = vertices_[triangles_[k].corner[2]];
        double lo[3], hi[3];
        for (int i = 0; i < 3; ++i) {
          lo[i] = std::min({a[i], b[i], c[i]}) - origin_[i];
          hi[i] = std::max({a[i], b[i], c[i]}) - origin_[i];
        }
        if (meets(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2])) positions.push_back(k);
      }
      continue;
    }
    const Node4& node = nodes_[ref];
    const Box4& box = node.box;
    for (std::uint32_t k = 0; k < node.count; ++k) {
      if (meets(box.lo[0][k], box.lo[1][k], box.lo[2][k], box.hi[0][k], box.hi[1][k], box.hi[2][k])) {
        // A path has fewer than 17 levels and leaves at most three siblings on each.
        stack[top++] = node.child[k];
      }
    }
  }
}

VOQMeshDistanceQuery::Feature FeatureOf(Region r) {
  switch (r) {
    case Region::Face:
      return VOQMeshDistanceQuery::Feature::Face;
    case Region::EdgeAB:
    case Region::EdgeBC:
    case Region::EdgeCA:
      return VOQMeshDistanceQuery::Feature::Edge;
    default:
      return VOQMeshDistanceQuery::Feature::Vertex;
  }
}

// The buffers of a batch's spatial order, kept from one chunk to the next so that their pages
// are faulted in once a batch.
struct OrderScratch {
  Uninitialised<std::uint64_t> keys, swap;
  Uninitialised<std::uint32_t> order;
};

}  // namespace

struct VOQMeshDistanceQuery::Impl {
  NearestBvh nearest;  // nearest-point queries
  // The soup's vertices in the order NearestBvh::Build gives them; the hierarchy's records
  // hold every triangle's corners as indices into them. Triangles are named by their
  // positions in the hierarchy (their records) here; their soup indices are in the records.
  // A triangle's unit normal is worked out from its corners where it is needed (FaceNormal),
  // as cheap as reading a stored one at random.
  Uninitialised<Vec3> vertices;
  // Positions of the triangles around vertex v, in the order of their soup indices:
  // fan[fanStart[v] .. fanStart[v+1]).
  Uninitialised<std::uint32_t> fanStart;
  Uninitialised<std::uint32_t> fan;
  CGAL::Bbox_3 box;  // of the triangles' corners
  // Segment queries: built on the first line or segment query (about 100 bytes and 0.4 us a
  // triangle), so that an object asked for nearest points only never pays for it. The flag
  // makes the first build safe when const queries run from several threads.
  mutable std::once_flag treeBuilt;
  mutable std::unique_ptr<Tree> tree;

  Impl(const VOQTriangleSoup& mesh, VOQThreadPool* pool);

  const Tree& LineTree() const;
  MeshView Mesh() const { return {vertices.data(), nearest.Records()}; }
  // Unit normal of the triangle at `position`; 0 for a flat one.
  Vec3 FaceNormal(std::uint32_t position) const { return nearest.NormalAt(position); }
  // The angle of the triangle at `position` at its corner k.
  double AngleAt(std::uint32_t position, std::size_t k) const;
  // The angle-weighted pseudo-normal of vertex v (not unit): the unit normals of its fan's
  // triangles times their angles at v, summed in the fan's order (soup order), so that it is
  // the sum of a serial pass over the soup's triangles. A triangle with a repeated corner is
  // flat (zero normal) and adds +0. About a microsecond for a fan of six; it is only asked
  // for where a point off the mesh is nearest to a vertex.
  Vec3 VertexNormal(std::uint32_t v) const;

  // Positions of the triangles that hold the nearest point's edge or vertex, the hit one
  // (at `position`) included, in the order of their soup indices.
  template <class F>
  void ForEachSharing(std::uint32_t position, Region region, F&& f) const;
  // `position`: the triangle's in the hierarchy (NearestCandidate::position).
  // `faceNormal`: the triangle's unit normal when known (not 0), as FaceNormal gives it.
  Vec3 PseudoNormal(std::uint32_t position, Region region, const Vec3& faceNormal) const;
  bool IsOrthogonal(std::uint32_t position, Region region, const Vec3& nearest, const Vec3& offset) const;
  // The test of Options::orthogonalTolerance for point p, nearest point q on the triangle at
  // `position`, q not inside it.
  bool ProjectsWithin(std::uint32_t position, const Vec3& p, const Vec3& q, double accuracy) const;
  // True when p projects, within the tolerance, onto a triangle around vertex v (that also
  // holds vertex w when w >= 0) other than the one at `hit`, along that triangle's normal;
  // o = p - q.
  bool AnyAround(const Vec3& p, const Vec3& o, std::uint32_t v, std::int64_t w, std::uint32_t hit,
                 double tolerance) const;

  // `hint`, when given: the hierarchy's position of a triangle likely to be near p (the one
  // found for the last point of a batch that was measured), or -1; set to the position of the
  // triangle found when p is measured. It only speeds the search up.
  Hit Nearest(const Vec3& p, const Options& options, std::int64_t* hint = nullptr) const;
  // Order in which to answer a batch of packed points, into `scratch.order`: along a Morton
  // curve over the mesh's box, so that consecutive queries walk the same branches of the tree
  // and find them in cache. Answers do not depend on the order; only the speed does (four
  // times on a 200,000-triangle terrain with points in random order).
  void SpatialOrder(std::span<const double> points, VOQThreadPool* pool, OrderScratch& scratch) const;
  // Hits of the line origin + t * unit (unit length), within the threshold when there is
  // one: first the one with the smallest t >= 0, then (when `backwards`) the one with the
  // largest t <= 0.
  std::pair<Hit, Hit> LineHits(const Vec3& origin, const Vec3& unit, bool backwards, double threshold) const;
  Hit AlongLine(const Vec3& origin, const Vec3& direction, bool backwards, const Options& options) const;
  // LineHits with a direction of any length, checked.
  std::pair<Hit, Hit> Hits(const Vec3& origin, const Vec3& direction, bool backwards, const Options& options) const;
};

VOQMeshDistanceQuery::Impl::Impl(const VOQTriangleSoup& mesh, VOQThreadPool* pool) {
  const std::size_t nv = mesh.vertices.size();
  nearest.Build(mesh, vertices, pool);
  const TriangleRecord* records = nearest.Records();
  // A triangle with a repeated corner is listed once in that vertex's fan, by the first
  // corner that holds the vertex.
  auto listed = [](const TriangleRecord& t, std::size_t k) {
    return !((k > 0 && t.corner[k - 1] == t.corner[k]) || (k == 2 && t.corner[0] == t.corner[2]));
  };
  // The fans, on the pool's threads: every vertex counts its triangles, the running sums of
  // the counts give the fans' places, every triangle puts its position in the fans of its
  // corners, and each fan is sorted by soup index, which makes it the same whatever order
  // the threads filled it in.
  fanStart.resize(nv + 1);
  VOQThreadPool::ForRange(pool, nv + 1, kBuildRun,
          [&](std::size_t begin, std::size_t end) { std::fill_n(fanStart.data() + begin, end - begin, 0u); });
  const std::size_t positions = nearest.Positions();
  VOQThreadPool::ForRange(pool, positions, kBuildRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t p = begin; p < end; ++p)
      for (std::size_t k = 0; k < 3; ++k)
        if (!records[p].Hole() && listed(records[p], k)) std::atomic_ref<std::uint32_t>(fanStart[records[p].corner[k]]).fetch_add(1, std::memory_order_relaxed);
  });
  std::uint32_t total = 0;
  for (std::size_t v = 0; v < nv; ++v) {
    const std::uint32_t count = fanStart[v];
    fanStart[v] = total;
    total += count;
  }
  fanStart[nv] = total;
  fan.resize(total);
  {
    Uninitialised<std::uint32_t> next(nv);
    VOQThreadPool::ForRange(pool, nv, kBuildRun,
            [&](std::size_t begin, std::size_t end) { std::copy_n(fanStart.data() + begin, end - begin, next.data() + begin); });
    VOQThreadPool::ForRange(pool, positions, kBuildRun, [&](std::size_t begin, std::size_t end) {
      for (std::size_t p = begin; p < end; ++p)
        for (std::size_t k = 0; k < 3; ++k)
          if (!records[p].Hole() && listed(records[p], k))
            fan[std::atomic_ref<std::uint32_t>(next[records[p].corner[k]]).fetch_add(1, std::memory_order_relaxed)] =
                static_cast<std::uint32_t>(p);
    });
  }
  VOQThreadPool::ForRange(pool, nv, kBuildRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t v = begin; v < end; ++v)
      std::sort(fan.data() + fanStart[v], fan.data() + fanStart[v + 1],
                [records](std::uint32_t x, std::uint32_t y) { return records[x].Id() < records[y].Id(); });
  });

  const auto [lo, hi] = nearest.Box();
  box = CGAL::Bbox_3(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
}

double VOQMeshDistanceQuery::Impl::AngleAt(std::uint32_t position, std::size_t k) const {
  const TriangleRecord& t = nearest.Records()[position];
  const Vec3& p = vertices[t.corner[k]];
  const Vec3 e1 = Sub(vertices[t.corner[(k + 1) % 3]], p);
  const Vec3 e2 = Sub(vertices[t.corner[(k + 2) % 3]], p);
  return std::atan2(std::sqrt(Dot(Cross(e1, e2), Cross(e1, e2))), Dot(e1, e2));
}

Vec3 VOQMeshDistanceQuery::Impl::VertexNormal(std::uint32_t v) const {
  const TriangleRecord* records = nearest.Records();
  Vec3 sum{0, 0, 0};
  for (std::uint32_t i = fanStart[v]; i < fanStart[v + 1]; ++i) {
    const std::uint32_t p = fan[i];
    const TriangleRecord& t = records[p];
    const std::size_t k = t.corner[0] == v ? 0 : (t.corner[1] == v ? 1 : 2);
    sum = Add(sum, Scale(FaceNormal(p), AngleAt(p, k)));
  }
  return sum;
}

const Tree& VOQMeshDistanceQuery::Impl::LineTree() const {
  std::call_once(treeBuilt, [this] {
    auto built = std::make_unique<Tree>();
    std::vector<std::uint32_t> positions;
    positions.reserve(nearest.TriangleCount());
    for (std::uint32_t p = 0; p < nearest.Positions(); ++p)
      if (!nearest.Records()[p].Hole()) positions.push_back(p);
    built->insert(positions.cbegin(), positions.cend(), Mesh());
    built->build();
    built->do_not_accelerate_distance_queries();
    tree = std::move(built);
  });
  return *tree;
}

void VOQMeshDistanceQuery::Impl::SpatialOrder(std::span<const double> points, VOQThreadPool* pool,
                                              OrderScratch& scratch) const {
  // Keys: a 30-bit Morton code (10 bits an axis, cells of 1/1024 of the box's longest side)
  // above the point's index, sorted by three passes of a 10-bit radix sort, O(n). The keys
  // are distinct, so the order is the same however the passes are cut among threads.
  const std::size_t n = points.size() / 3;
  auto& [keys, swap, order] = scratch;
  keys.resize(n);
  swap.resize(n);
  const double lo[3] = {box.xmin(), box.ymin(), box.zmin()};
  const double span = std::max({box.xmax() - box.xmin(), box.ymax() - box.ymin(), box.zmax() - box.zmin(), 1e-300});
  constexpr double kCells = 1023.0;
  constexpr std::size_t kRun = kRadixRun;
  VOQThreadPool::ForRange(pool, n, kRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      std::uint64_t code = 0;
      for (int k = 0; k < 3; ++k) {
        double u = (points[3 * i + static_cast<std::size_t>(k)] - lo[k]) / span * kCells;
        // Points outside the box (or not finite) go to its nearest face.
        u = std::isfinite(u) ? std::clamp(u, 0.0, kCells) : 0.0;
        code |= Spread3(static_cast<std::uint64_t>(u)) << k;
      }
      keys[i] = code << 32 | static_cast<std::uint64_t>(i);
    }
  });
  for (int pass = 0; pass < 3; ++pass) {
    const int shift = 32 + 10 * pass;
    RadixPass(pool, kRun, keys, swap, 1024,
              [shift](std::uint64_t key) { return static_cast<std::size_t>((key >> shift) & 1023); });
    keys.swap(swap);
  }
  order.resize(n);
  VOQThreadPool::ForRange(pool, n, kRun, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) order[i] = static_cast<std::uint32_t>(keys[i]);
  });
}

template <class F>
void VOQMeshDistanceQuery::Impl::ForEachSharing(std::uint32_t position, Region region, F&& f) const {
  const TriangleRecord* records = nearest.Records();
  const TriangleRecord& tri = records[position];
  std::uint32_t u = 0;
  std::int64_t w = -1;
  switch (region) {
    case Region::Face:
      f(position);
      return;
    case Region::EdgeAB: u = tri.corner[0], w = tri.corner[1]; break;
    case Region::EdgeBC: u = tri.corner[1], w = tri.corner[2]; break;
    case Region::EdgeCA: u = tri.corner[2], w = tri.corner[0]; break;
    case Region::VertexA: u = tri.corner[0]; break;
    case Region::VertexB: u = tri.corner[1]; break;
    case Region::VertexC: u = tri.corner[2]; break;
  }
  for (std::uint32_t i = fanStart[u]; i < fanStart[u + 1]; ++i) {
    const std::uint32_t t = fan[i];
    const TriangleRecord& other = records[t];
    if (w < 0 || other.corner[0] == w || other.corner[1] == w || other.corner[2] == w) f(t);
  }
}

Vec3 VOQMeshDistanceQuery::Impl::PseudoNormal(std::uint32_t position, Region region, const Vec3& faceNormal) const {
  const TriangleRecord& tri = nearest.Records()[position];
  switch (region) {
    case Region::Face:
      if (faceNormal[0] != 0 || faceNormal[1] != 0 || faceNormal[2] != 0) return faceNormal;
      return FaceNormal(position);
    case Region::VertexA:
      return VertexNormal(tri.corner[0]);
    case Region::VertexB:
      return VertexNormal(tri.corner[1]);
    case Region::VertexC:
      return VertexNormal(tri.corner[2]);
    default: {
      Vec3 n{0, 0, 0};
      ForEachSharing(position, region, [&](std::uint32_t t) { n = Add(n, FaceNormal(t)); });
      return n;
    }
  }
}

bool VOQMeshDistanceQuery::Impl::IsOrthogonal(std::uint32_t position, Region region, const Vec3& nearest,
                                              const Vec3& offset) const {
  // Inside a face the nearest point is the foot of the perpendicular by construction.
  if (region == Region::Face) return true;
  const double d2 = Dot(offset, offset);
  if (d2 == 0) return true;
  // The tangential part of the offset may be 1e-9 of the distance, plus the rounding of the
  // nearest point itself, which grows with the size of the coordinates.
  const double magnitude = std::max({std::abs(nearest[0]), std::abs(nearest[1]), std::abs(nearest[2])});
  const double slack = 1e-9 * std::sqrt(d2) + 16 * DBL_EPSILON * magnitude;
  bool orthogonal = false;
  ForEachSharing(position, region, [&](std::uint32_t t) {
    if (orthogonal) return;
    const Vec3 n = FaceNormal(t);
    if (n[0] == 0 && n[1] == 0 && n[2] == 0) return;
    const Vec3 tangential = Cross(offset, n);
    orthogonal = Dot(tangential, tangential) <= slack * slack;
  });
  return orthogonal;
}

bool VOQMeshDistanceQuery::Impl::ProjectsWithin(std::uint32_t position, const Vec3& p, const Vec3& q,
                                                double accuracy) const {
  const Vec3 o = Sub(p, q);
  const double length2 = Dot(o, o);
  const double tolerance = std::max(accuracy, 1e-9 * (std::sqrt(length2) + 1.0));
  const double tolerance2 = tolerance * tolerance;
  const std::uint32_t* corner = nearest.Records()[position].corner;
  auto at = [this](std::uint32_t v) -> const Vec3& { return vertices[v]; };
  auto dot2 = [](const Vec3& a) { return Dot(a, a); };
  if (length2 <= tolerance2 || Lateral2(o, DividedNormal(at(corner[0]), at(corner[1]), at(corner[2]))) <= tolerance2)
    return true;
  // Where q lies on the hit triangle, within a small part of its size.
  double size2 = 0;
  for (int k = 0; k < 3; ++k) size2 = std::max(size2, dot2(Sub(at(corner[k]), at(corner[(k + 1) % 3]))));
  const double near2 = 1e-14 * size2;
  for (int k = 0; k < 3; ++k)
    if (dot2(Sub(q, at(corner[k]))) <= near2) return AnyAround(p, o, corner[k], -1, position, tolerance);
  for (int k = 0; k < 3; ++k) {
    const Vec3& a = at(corner[k]);
    const Vec3 ab = Sub(at(corner[(k + 1) % 3]), a);
    const double t = std::clamp(Dot(Sub(q, a), ab) / dot2(ab), 0.0, 1.0);
    const Vec3 c{a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
    if (dot2(Sub(q, c)) <= near2) return AnyAround(p, o, corner[k], corner[(k + 1) % 3], position, tolerance);
  }
  return false;
}

bool VOQMeshDistanceQuery::Impl::AnyAround(const Vec3& p, const Vec3& o, std::uint32_t v, std::int64_t w,
                                           std::uint32_t hit, double tolerance) const {
  const double tolerance2 = tolerance * tolerance;
  const TriangleRecord* records = nearest.Records();
  for (std::uint32_t i = fanStart[v]; i < fanStart[v + 1]; ++i) {
    const std::uint32_t t = fan[i];
    if (t == hit) continue;
    const std::uint32_t* c = records[t].corner;
    if (w >= 0 && c[0] != w && c[1] != w && c[2] != w) continue;
    const Vec3 &a = vertices[c[0]], &b = vertices[c[1]], &d = vertices[c[2]];
    const Vec3 n = DividedNormal(a, b, d);
    if (Lateral2(o, n) > tolerance2) continue;
    const double h = Dot(Sub(p, a), n);
    const Vec3 projection{p[0] - h * n[0], p[1] - h * n[1], p[2] - h * n[2]};
    const Vec3 gap = Sub(projection, PlainClosestOnTriangle(projection, a, b, d));
    if (Dot(gap, gap) <= tolerance2) return true;
  }
  return false;
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::Impl::Nearest(const Vec3& p, const Options& options,
                                                              std::int64_t* hint) const {
  Hit hit;
  if (!IsFinite(p)) return hit;
  double bound2 = std::numeric_limits<double>::infinity();
  if (options.threshold >= 0) bound2 = std::nextafter(options.threshold * options.threshold, bound2);
  NearestCandidate search(bound2, nearest.Slack(p));
  if (hint && *hint >= 0) nearest.OfferTriangle(p, static_cast<std::uint32_t>(*hint), search);
  nearest.Search(p, search);
  if (!search.Found()) return hit;
  const ClosestPoint& c = search.closest;
  const double distance = std::sqrt(c.squaredDistance);
  if (options.threshold >= 0 && distance > options.threshold) return hit;
  const Vec3 offset = Sub(p, c.point);
  if (options.orthogonalOnly && !IsOrthogonal(search.position, c.region, c.point, offset)) return hit;
  if (hint) *hint = search.position;
  if (options.orthogonalTolerance >= 0 && c.region != Region::Face &&
      !ProjectsWithin(search.position, p, c.point, options.orthogonalTolerance))
    return hit;
  hit.measured = true;
  hit.triangle = search.triangle;
  hit.point = c.point;
  hit.distance = distance;
  hit.feature = FeatureOf(c.region);
  // A point on the mesh is on neither side (the dot product with a zero offset is +0 or -0,
  // never negative): its pseudo-normal is not worked out.
  const bool onMesh = offset[0] == 0 && offset[1] == 0 && offset[2] == 0;
  const double side = onMesh ? 0.0 : Dot(offset, PseudoNormal(search.position, c.region, search.normal));
  hit.signedDistance = side < 0 ? -distance : distance;
  return hit;
}

std::pair<VOQMeshDistanceQuery::Hit, VOQMeshDistanceQuery::Hit> VOQMeshDistanceQuery::Impl::LineHits(
    const Vec3& origin, const Vec3& unit, bool backwards, double threshold) const {
  std::pair<Hit, Hit> hits;
  if (!IsFinite(origin)) return hits;
  double reach = threshold;
  if (reach < 0) {
    // Far enough to leave the mesh's box from anywhere on the line through the origin.
    double far2 = 0;
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 q{(corner & 1) ? box.xmax() : box.xmin(), (corner & 2) ? box.ymax() : box.ymin(),
                   (corner & 4) ? box.zmax() : box.zmin()};
      const Vec3 d = Sub(q, origin);
      far2 = std::max(far2, Dot(d, d));
    }
    reach = std::sqrt(far2) * (1 + 1e-9) + 1.0;
  }
  if (reach == 0) {
    // A zero threshold leaves the origin only: it is a hit when it lies on the mesh.
    Options onMesh;
    onMesh.threshold = 0;
    Hit h = Nearest(origin, onMesh);
    if (h.measured) {
      h.signedDistance = 0;
      h.feature = Feature::Face;
      hits.first = h;
      if (backwards) hits.second = h;
    }
    return hits;
  }
  const Vec3 startV = backwards ? Sub(origin, Scale(unit, reach)) : origin;
  const Vec3 endV = Add(origin, Scale(unit, reach));
  const Segment3 segment(ToPoint(startV), ToPoint(endV));
  // The hierarchy of the nearest queries picks the triangles whose boxes the segment may
  // meet; CGAL's exact intersection decides for each, as its own tree would.
  thread_local std::vector<std::uint32_t> near;
  nearest.TrianglesNearSegment(startV, Sub(endV, startV), near);
  const auto intersect = Kernel().intersect_3_object();

  double bestForward = std::numeric_limits<double>::infinity();
  double bestBackward = -std::numeric_limits<double>::infinity();
  auto consider = [&](double t, const Vec3& x, int triangle) {
    auto fill = [&](Hit& h) {
      h.measured = true;
      h.triangle = triangle;
      h.point = x;
      h.distance = std::abs(t);
      h.signedDistance = t;
      h.feature = Feature::Face;
    };
    if (t >= 0 && (t < bestForward || (t == bestForward && triangle < hits.first.triangle))) {
      bestForward = t;
      fill(hits.first);
    }
    if (backwards && t <= 0 && (t > bestBackward || (t == bestBackward && triangle < hits.second.triangle))) {
      bestBackward = t;
      fill(hits.second);
    }
  };
  const MeshView mesh = Mesh();
  for (const std::uint32_t position : near) {
    const int triangle = mesh.triangles[position].Id();
    const auto met = intersect(TriangleAt(mesh, position), segment);
    if (!met) continue;
    if (const Point3* x = boost::get<Point3>(&*met)) {
      const Vec3 xv = ToVec(*x);
      consider(Dot(Sub(xv, origin), unit), xv, triangle);
    } else if (const Segment3* s = boost::get<Segment3>(&*met)) {
      // The line runs in the triangle's plane: the hits are the ends of the piece it crosses,
      // or the origin itself when that piece holds it.
      const Vec3 a = ToVec(s->source()), b = ToVec(s->target());
      double ta = Dot(Sub(a, origin), unit), tb = Dot(Sub(b, origin), unit);
      Vec3 xa = a, xb = b;
      if (ta > tb) {
        std::swap(ta, tb);
        std::swap(xa, xb);
      }
      if (ta <= 0 && tb >= 0) {
        consider(0, origin, triangle);
      } else {
        consider(ta, xa, triangle);
        consider(tb, xb, triangle);
      }
    }
  }
  if (threshold >= 0) {
    if (hits.first.measured && hits.first.distance > threshold) hits.first = Hit{};
    if (hits.second.measured && hits.second.distance > threshold) hits.second = Hit{};
  }
  return hits;
}

std::pair<VOQMeshDistanceQuery::Hit, VOQMeshDistanceQuery::Hit> VOQMeshDistanceQuery::Impl::Hits(
    const Vec3& origin, const Vec3& direction, bool backwards, const Options& options) const {
  const double len = std::sqrt(Dot(direction, direction));
  if (!IsFinite(direction) || !(len > 0) || !std::isfinite(len))
    throw std::invalid_argument("mesh distance query: the direction of a line query must be a finite, non-zero vector");
  return LineHits(origin, Scale(direction, 1.0 / len), backwards, options.threshold);
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::Impl::AlongLine(const Vec3& origin, const Vec3& direction,
                                                                bool backwards, const Options& options) const {
  const auto [forward, backward] = Hits(origin, direction, backwards, options);
  if (!backward.measured) return forward;
  if (!forward.measured) return backward;
  return forward.distance <= backward.distance ? forward : backward;
}

VOQMeshDistanceQuery::VOQMeshDistanceQuery(const VOQTriangleSoup& mesh, VOQThreadPool* pool) {
  const std::string fault = mesh.Validate();
  if (!fault.empty()) throw std::invalid_argument("mesh distance query: " + fault);
  if (mesh.triangles.empty()) throw std::invalid_argument("mesh distance query: the mesh has no triangles");
  impl_ = std::make_unique<Impl>(mesh, pool);
}

VOQMeshDistanceQuery::~VOQMeshDistanceQuery() = default;
VOQMeshDistanceQuery::VOQMeshDistanceQuery(VOQMeshDistanceQuery&&) noexcept = default;
VOQMeshDistanceQuery& VOQMeshDistanceQuery::operator=(VOQMeshDistanceQuery&&) noexcept = default;

std::size_t VOQMeshDistanceQuery::TriangleCount() const { return impl_->nearest.TriangleCount(); }

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::Nearest(const std::array<double, 3>& point) const {
  return impl_->Nearest(point, Options());
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::FirstHit(const std::array<double, 3>& origin,
                                                         const std::array<double, 3>& direction) const {
  return impl_->AlongLine(origin, direction, false, Options());
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::AlongLine(const std::array<double, 3>& origin,
                                                          const std::array<double, 3>& direction) const {
  return impl_->AlongLine(origin, direction, true, Options());
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::Nearest(const std::array<double, 3>& point,
                                                        const Options& options) const {
  return impl_->Nearest(point, options);
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::FirstHit(const std::array<double, 3>& origin,
                                                         const std::array<double, 3>& direction,
                                                         const Options& options) const {
  return impl_->AlongLine(origin, direction, false, options);
}

VOQMeshDistanceQuery::Hit VOQMeshDistanceQuery::AlongLine(const std::array<double, 3>& origin,
                                                          const std::array<double, 3>& direction,
                                                          const Options& options) const {
  return impl_->AlongLine(origin, direction, true, options);
}

VOQMeshDistanceQuery::LineHits VOQMeshDistanceQuery::HitsBothWays(const std::array<double, 3>& origin,
                                                                  const std::array<double, 3>& direction,
                                                                  const Options& options) const {
  const auto [ahead, behind] = impl_->Hits(origin, direction, true, options);
  return {ahead, behind};
}

namespace {

void CheckBatchSizes(std::size_t points, const VOQMeshDistanceQuery::BatchOutput& out) {
  auto check = [](std::size_t have, std::size_t want, const char* name) {
    if (have != 0 && have != want)
      throw std::invalid_argument(std::string("mesh distance query: the ") + name + " array holds " +
                                  std::to_string(have) + " values, " + std::to_string(want) + " are needed");
  };
  check(out.distance.size(), points, "distance");
  check(out.signedDistance.size(), points, "signed distance");
  check(out.point.size(), 3 * points, "point");
  check(out.triangle.size(), points, "triangle");
  check(out.feature.size(), points, "feature");
}

void Store(const VOQMeshDistanceQuery::Hit& h, std::size_t i, const VOQMeshDistanceQuery::BatchOutput& out) {
  if (!out.distance.empty()) out.distance[i] = h.distance;
  if (!out.signedDistance.empty()) out.signedDistance[i] = h.signedDistance;
  if (!out.point.empty()) std::copy(h.point.begin(), h.point.end(), out.point.begin() + static_cast<std::ptrdiff_t>(3 * i));
  if (!out.triangle.empty()) out.triangle[i] = h.triangle;
  if (!out.feature.empty()) out.feature[i] = h.feature;
}

std::size_t PointCount(std::span<const double> points) {
  if (points.size() % 3 != 0)
    throw std::invalid_argument("mesh distance query: packed point coordinates come in threes, got " +
                                std::to_string(points.size()));
  return points.size() / 3;
}

// Batches are answered in chunks, each in its own spatial order: it bounds the scratch memory
// (20 bytes a point of a chunk, 20 MB, kept for the whole batch so that its pages are faulted
// in once) and keeps point indices within 32 bits. A chunk of a raster's or a scan's points
// covers one region of the mesh; a chunk of points in random order covers all of it, and its
// order shares fewer branches between neighbours than a larger chunk's would.
constexpr std::size_t kChunk = std::size_t(1) << 20;
// Within a chunk, points are copied in spatial order into a block, answered, and their
// answers copied back to the caller's arrays. Points given in random order are read and
// written at random either way, but in short loops of independent loads and stores, which
// the processor overlaps, instead of once between two long searches. 512 answers take
// 40 KB, within the level-2 cache.
constexpr std::size_t kBlock = 512;

// Points of one chunk answered by one task of a pool: a run of the spatial order, so that
// each thread walks one region of the mesh. 16 blocks.
constexpr std::size_t kPiece = 16 * kBlock;

// Answers queries of a chunk block by block: `ask(i, p, hint)` answers point i of the
// caller's arrays, whose coordinates p it is given, `hint` being what the ask for the point
// before it in `order` left there (-1 for the first); the answers go to the caller's arrays
// at index i.
template <class Ask>
std::size_t AnswerInOrder(std::span<const double> points, std::size_t base, std::span<const std::uint32_t> order,
                          const VOQMeshDistanceQuery::BatchOutput& out, Ask&& ask) {
  std::array<double, 3 * kBlock> block;
  std::array<VOQMeshDistanceQuery::Hit, kBlock> hits;
  std::size_t measured = 0;
  std::int64_t hint = -1;
  for (std::size_t first = 0; first < order.size(); first += kBlock) {
    const std::size_t count = std::min(kBlock, order.size() - first);
    for (std::size_t k = 0; k < count; ++k)
      std::copy_n(&points[3 * (base + order[first + k])], 3, &block[3 * k]);
    for (std::size_t k = 0; k < count; ++k) {
      hits[k] = ask(base + order[first + k], Vec3{block[3 * k], block[3 * k + 1], block[3 * k + 2]}, hint);
      measured += hits[k].measured ? 1 : 0;
    }
    for (std::size_t k = 0; k < count; ++k) Store(hits[k], base + order[first + k], out);
  }
  return measured;
}

// Answers a whole batch chunk by chunk; with a pool of several threads, each chunk's spatial
// order is cut into pieces answered on the pool's threads, counted per piece and summed.
// Every point is written by one piece only.
template <class Order, class Ask>
std::size_t AnswerBatch(std::span<const double> points, const VOQMeshDistanceQuery::BatchOutput& out,
                        VOQThreadPool* pool, Order&& spatialOrder, Ask&& ask) {
  const std::size_t n = points.size() / 3;
  std::size_t measured = 0;
  OrderScratch scratch;
  for (std::size_t base = 0; base < n; base += kChunk) {
    const std::size_t m = std::min(kChunk, n - base);
    spatialOrder(points.subspan(3 * base, 3 * m), scratch);
    const std::span<const std::uint32_t> all(scratch.order);
    if (!pool || pool->Threads() < 2 || m <= kPiece) {
      measured += AnswerInOrder(points, base, all, out, ask);
      continue;
    }
    const std::size_t pieces = (m + kPiece - 1) / kPiece;
    std::vector<std::size_t> counts(pieces, 0);
    pool->For(pieces, [&](std::size_t piece) {
      const std::size_t first = piece * kPiece;
      counts[piece] = AnswerInOrder(points, base, all.subspan(first, std::min(kPiece, m - first)), out, ask);
    });
    for (std::size_t c : counts) measured += c;
  }
  return measured;
}

}  // namespace

std::size_t VOQMeshDistanceQuery::NearestBatch(std::span<const double> points, const Options& options,
                                               const BatchOutput& out, VOQThreadPool* pool) const {
  const std::size_t n = PointCount(points);
  CheckBatchSizes(n, out);
  return AnswerBatch(
      points, out, pool,
      [&](std::span<const double> chunk, OrderScratch& scratch) { impl_->SpatialOrder(chunk, pool, scratch); },
      [&](std::size_t, const Vec3& p, std::int64_t& hint) { return impl_->Nearest(p, options, &hint); });
}

std::size_t VOQMeshDistanceQuery::AlongLineBatch(std::span<const double> points, std::span<const double> directions,
                                                 const Options& options, const BatchOutput& out,
                                                 VOQThreadPool* pool) const {
  const std::size_t n = PointCount(points);
  if (directions.size() != 3 && directions.size() != 3 * n)
    throw std::invalid_argument("mesh distance query: give one direction (3 values) or one per point (" +
                                std::to_string(3 * n) + " values), got " + std::to_string(directions.size()));
  CheckBatchSizes(n, out);
  const bool shared = directions.size() == 3;
  return AnswerBatch(
      points, out, pool,
      [&](std::span<const double> chunk, OrderScratch& scratch) { impl_->SpatialOrder(chunk, pool, scratch); },
      [&](std::size_t i, const Vec3& p, std::int64_t&) {
        const std::size_t d = shared ? 0 : 3 * i;
        return impl_->AlongLine(p, {directions[d], directions[d + 1], directions[d + 2]}, true, options);
      });
}

std::vector<int> VOQMeshDistanceQuery::TrianglesMetBySegment(const std::array<double, 3>& a,
                                                             const std::array<double, 3>& b) const {
  std::vector<int> ids;
  if (!IsFinite(a) || !IsFinite(b)) return ids;
  if (a == b)
    impl_->LineTree().all_intersected_primitives(ToPoint(a), std::back_inserter(ids));
  else
    impl_->LineTree().all_intersected_primitives(Segment3(ToPoint(a), ToPoint(b)), std::back_inserter(ids));
  std::sort(ids.begin(), ids.end());
  return ids;
}
