#pragma once
// VOQTinTriangulation: the 2-D Delaunay triangulation of the greedy TIN kernel, as half-edges
// with exact predicates. It knows vertices and triangles only; the samples that the
// triangles hold live in a sample store (VOQTinSampleStore), which learns from Touched() which
// triangles an edit destroyed.
//
// Triangles: triangle t has the half-edges 3t, 3t+1, 3t+2; half-edge e goes from vertex
// Vert(e) to Vert(Next(e)), counter-clockwise around t; its twin is the opposite half-edge in
// the neighbour, or kNone on the hull. Both are kept in the triangle's record, with the
// sample of each vertex and of the vertex across each edge, and the triangle's evaluation
// (worst sample, its error, samples above tolerance), which the sample store writes: an
// insertion reads or writes a triangle on one cache line. Triangle numbers are never freed:
// an insertion or a flip rewrites the triangles it replaces in place and appends the others.
// The triangles of the star of a new vertex have that vertex at position 2, which the
// stores' re-assignment walks rely on.
//
// Coordinates: the vertices' working positions. In lattice mode (SetLattice) they are those
// of lattice nodes, u = i and v = j * aspect, exact images of the nodes, read from the node
// numbers that the records keep (no vertex to fetch); with square steps (whole) they are whole
// numbers below 2^24 and the predicates are computed in integers.
//
// Predicates: orientation and in-circle tests that decide the topology (hull, point
// location, flips, on-edge insertion) are exact: CGAL's filtered predicates, or integer
// arithmetic for whole coordinates, so degenerate input (grids, cocircular and collinear
// points) is safe.
// Footprint (Load): a triangulation loaded whole may hold fixed edges, which flips never cross
// (an insertion on one splits it into two fixed edges), and triangles marked outside the
// footprint, which stay outside through insertions and flips (a fixed edge separates every
// outside triangle from every inside one, and no flip crosses it).
// Cost: an insertion O(d) for the d triangles of the new star and the flips; a location
// walks O(sqrt(T)) triangles of T from a near start.
// Hidden from the library's exports: its small members are called directly.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

class __attribute__((visibility("hidden"))) VOQTinTriangulation {
 public:
  static constexpr std::int32_t kNone = -1;

  struct alignas(64) Triangle {
    std::int32_t vert[3];    // vertices, counter-clockwise: half-edge 3t + k starts at vert[k]
    std::int32_t node[3];    // the sample of each vertex (a node in lattice mode)
    std::int32_t twin[3];    // opposite half-edge of half-edge 3t + k, kNone on the hull
    std::int32_t across[3];  // sample of the neighbour's vertex opposite edge k, kNone on the hull
    std::int32_t worst;      // sample with the largest relative error, kNone when none
    std::int32_t above;      // samples with relative error > 1
    double worstErr;         // its relative error (0 when no sample)
  };
  static_assert(sizeof(Triangle) == 64);

  // A vertex: working position, height and (lattice mode) node indices, together since they
  // are read together at random.
  struct Vertex {
    double x, y, h;
    std::int32_t i, j;
  };
  // A vertex of a triangle: its number and its sample.
  struct Corner {
    std::int32_t v, node;
  };

  static std::int32_t Next(std::int32_t e) { return e % 3 == 2 ? e - 2 : e + 1; }
  static std::int32_t Prev(std::int32_t e) { return e % 3 == 0 ? e + 2 : e - 1; }

  // Exact sign of the orientation of (a, b, c): +1 counter-clockwise, -1 clockwise, 0 collinear.
  static int Orient(double ax, double ay, double bx, double by, double cx, double cy);
  // The orientation as this triangulation computes it (in integers for whole coordinates).
  int Turn(double ax, double ay, double bx, double by, double cx, double cy) const;

  // Exact: d strictly inside the circle through the counter-clockwise triangle (a, b, c), for
  // whole coordinates below 2^24 in magnitude, given as the differences a - d, b - d, c - d.
  // Wide holds the lifts and the determinant: __int128 for any such coordinates; std::int64_t
  // for coordinates in [0, 2^14), where differences stay below 2^14, lifts and 2 x 2 minors
  // below 2^29, and the determinant below 2^60.
  template <class Wide>
  static bool InCircleWhole(std::int64_t adx, std::int64_t ady, std::int64_t bdx, std::int64_t bdy, std::int64_t cdx,
                            std::int64_t cdy) {
    const Wide alift = adx * adx + ady * ady, blift = bdx * bdx + bdy * bdy, clift = cdx * cdx + cdy * cdy;
    const Wide det =
        alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) + clift * (adx * bdy - bdx * ady);
    return det > 0;
  }

  // Corners of the convex hull of points sorted by u then v, counter-clockwise (Andrew's
  // monotone chain); turn(a, b, c) is the exact sign of the orientation of three of them.
  // Collinear points are dropped, so only strict corners remain.
  template <class TurnSign>
  static std::vector<std::int32_t> MonotoneChain(const std::vector<std::int32_t>& sorted, TurnSign turn);

  // Lattice mode: nodes of `width` per row, rows `aspect` apart; whole: aspect 1 and sides
  // below 2^24 nodes (integer predicates); small: whole with sides of at most 2^14 nodes
  // (in-circle tests in 64 bits).
  void SetLattice(std::int32_t width, double aspect, bool whole, bool small);
  bool IsLattice() const { return lattice_; }
  double NodeU(std::int32_t n) const { return static_cast<double>(n - NodeRow(n) * width_); }
  double NodeV(std::int32_t n) const { return static_cast<double>(NodeRow(n)) * aspect_; }
  // The row of node n (n / width, n >= 0) by a multiplication by the width's inverse: an
  // integer division takes tens of cycles. Exact: the inverse, ceil(2^64 / width), is off by
  // less than n / 2^64 < 1 / width over n.
  std::int32_t NodeRow(std::int32_t n) const {
    return static_cast<std::int32_t>((static_cast<unsigned __int128>(static_cast<std::uint32_t>(n)) * inverse_) >> 64);
  }

  // Room for v vertices and 2v triangles, in huge pages: the arrays are read at random.
  // Memory is only committed as it is used.
  void Reserve(std::size_t vertices);

  // Adds a vertex (no triangle yet) for `sample`; answers its number.
  std::int32_t AddVertex(const Vertex& vertex, std::int32_t sample);
  std::size_t VertexCount() const { return sample_.size(); }
  const Vertex& GetVertex(std::int32_t v) const { return vertex_[static_cast<std::size_t>(v)]; }
  double Height(std::int32_t v) const { return height_[static_cast<std::size_t>(v)]; }
  const double* HeightAddress(std::int32_t v) const { return &height_[static_cast<std::size_t>(v)]; }
  std::int32_t SampleOf(std::int32_t v) const { return sample_[static_cast<std::size_t>(v)]; }

  // The arrays that grow with the edits (triangles, vertices, heights, samples) as Reserve
  // reserved them: start, bytes reserved, bytes in use; for a pager to commit ahead
  // (VOQTinPager).
  struct Extent {
    const void* base;
    std::size_t reserved, used;
  };
  static constexpr std::size_t kExtents = 4;
  std::array<Extent, kExtents> Extents() const {
    const auto of = [](const auto& v) {
      using E = typename std::decay_t<decltype(v)>::value_type;
      return Extent{v.data(), v.capacity() * sizeof(E), v.size() * sizeof(E)};
    };
    return {of(tri_), of(vertex_), of(height_), of(sample_)};
  }

  std::size_t TriangleCount() const { return tri_.size(); }
  // Asks the processor for the records that the next edits will append (their lines are
  // written whole, each a miss otherwise).
  void PrefetchAppends() const {
    constexpr std::size_t kAppends = 4;
    for (std::size_t k = tri_.size(), end = std::min(tri_.capacity(), k + kAppends); k < end; ++k)
      __builtin_prefetch(tri_.data() + k, 1);
  }
  Triangle& Record(std::int32_t t) { return tri_[static_cast<std::size_t>(t)]; }
  const Triangle& Record(std::int32_t t) const { return tri_[static_cast<std::size_t>(t)]; }
  std::int32_t Vert(std::int32_t e) const { return tri_[static_cast<std::size_t>(e / 3)].vert[e % 3]; }
  std::int32_t Twin(std::int32_t e) const { return tri_[static_cast<std::size_t>(e / 3)].twin[e % 3]; }

  // Starting triangulation of the hull corners (vertices already added, counter-clockwise):
  // a fan made Delaunay by flips (Lawson).
  void TriangulateHull(const std::vector<std::int32_t>& corners);
  // Starting triangulation given whole (vertices already added): triangles counter-clockwise,
  // each with its outside flag (0: inside the footprint), and the fixed edges as vertex
  // pairs. Every edge must be shared by at most two triangles in opposite directions.
  void Load(const std::vector<std::array<std::int32_t, 3>>& triangles, const std::vector<std::uint8_t>& outside,
            const std::vector<std::array<std::int32_t, 2>>& fixed);
  // Triangle t lies outside the footprint (always false without one).
  bool IsOutside(std::int32_t t) const {
    return !outside_.empty() && outside_[static_cast<std::size_t>(t)] != 0;
  }

  // Triangle containing (qx, qy) (on its boundary included), by a visibility walk from t.
  // std::logic_error when the point lies outside the hull.
  std::int32_t Locate(double qx, double qy, std::int32_t t) const;
  // Exact side of the point (u, v) for each edge of triangle t: +1 inside, 0 on it, -1 outside.
  void Sides(std::int32_t t, double u, double v, int o[3]) const;

  // Inserts vertex p, which lies in triangle t or on its boundary (o: its sides for the edges
  // of t, none negative), and leaves the new triangles (all with p at position 2) Delaunay.
  // The triangles destroyed on the way are appended to Touched(). std::logic_error when p
  // lies on a vertex of t.
  void Insert(Corner p, std::int32_t t, const int o[3]);

  // Triangles rewritten by the edits since the last ClearTouched, in the order they were
  // rewritten (one may appear twice); the triangles appended meanwhile are those from the
  // count before the edits on.
  const std::vector<std::int32_t>& Touched() const { return touched_; }
  void ClearTouched() { touched_.clear(); }

  // Called after every flip of the legalization with the two triangles flipped, so that the
  // caller may fetch what it will update of them.
  using FlipWatcher = void (*)(const void* context, std::int32_t ta, std::int32_t tb);
  void SetFlipWatcher(FlipWatcher watcher, const void* context) {
    watcher_ = watcher;
    watcherContext_ = context;
  }

  // The triangles around the vertex inserted last (at position 2 of each), counter-clockwise
  // into Fan(); for a hull vertex from the clockwise end. Answers whether they go all around it.
  bool Star();
  const std::vector<std::int32_t>& Fan() const { return fan_; }
  // The triangle written last.
  std::int32_t LastWritten() const { return lastWritten_; }

  // Plane of triangle t through its vertices: h = oh + ax * (x - ox) + ay * (y - oy), with
  // the origin at the vertex at position 2.
  void Plane(std::int32_t t, double& ox, double& oy, double& oh, double& ax, double& ay) const {
    const Triangle& d = tri_[static_cast<std::size_t>(t)];
    const Vertex &u = vertex_[d.vert[0]], &w = vertex_[d.vert[1]], &p = vertex_[d.vert[2]];
    ox = p.x;
    oy = p.y;
    oh = p.h;
    const double d1x = u.x - ox, d1y = u.y - oy, d1h = u.h - oh;
    const double d2x = w.x - ox, d2y = w.y - oy, d2h = w.h - oh;
    const double det = d1x * d2y - d1y * d2x;
    ax = (d1h * d2y - d2h * d1y) / det;
    ay = (d1x * d2h - d2x * d1h) / det;
  }

 private:
  std::int32_t NewTriangle();
  // Writes triangle t = (a, b, c) with the twins of its half-edges a-b, b-c, c-a and the
  // samples of the vertices across them (oab, obc, oca), and links those twins back.
  void SetTriangle(std::int32_t t, Corner a, Corner b, Corner c, std::int32_t tab, std::int32_t tbc, std::int32_t tca,
                   std::int32_t oab, std::int32_t obc, std::int32_t oca);
  Corner At(std::int32_t e) const {
    const Triangle& d = tri_[static_cast<std::size_t>(e / 3)];
    return {d.vert[e % 3], d.node[e % 3]};
  }
  // Sample of the vertex across half-edge e, kNone on the hull.
  std::int32_t Across(std::int32_t e) const { return tri_[static_cast<std::size_t>(e / 3)].across[e % 3]; }
  void Flip(std::int32_t a);
  bool Illegal(std::int32_t a) const;
  // Illegal for the edges that the lattice path with square steps does not decide itself.
  bool IllegalOther(std::int32_t a) const;
  static std::uint64_t EdgeKey(std::int32_t a, std::int32_t b) {
    if (a > b) std::swap(a, b);
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32 | static_cast<std::uint32_t>(b);
  }
  // The edge between vertices a and b is fixed. Only vertices of a fixed edge are looked up.
  bool IsFixed(std::int32_t a, std::int32_t b) const {
    const auto on = [&](std::int32_t v) {
      return static_cast<std::size_t>(v) < fixedVertex_.size() && fixedVertex_[static_cast<std::size_t>(v)];
    };
    return on(a) && on(b) && fixed_.count(EdgeKey(a, b)) != 0;
  }
  // Fixed edge a-b becomes a-p and p-b, when it is fixed.
  void SplitFixed(std::int32_t a, std::int32_t b, std::int32_t p);
  void LegalizeStar();

  bool lattice_ = false;
  bool whole_ = false;
  bool small_ = false;
  std::int32_t width_ = 1;
  std::uint64_t inverse_ = 0;  // of width_, see NodeRow
  double aspect_ = 1.0;

  std::vector<Vertex> vertex_;
  // The heights alone, 8 to a cache line: the scans of a star read those of its vertices,
  // which no other step of the lattice path reads.
  std::vector<double> height_;
  std::vector<std::int32_t> sample_;
  std::vector<Triangle> tri_;
  std::int32_t lastWritten_ = kNone;

  // Footprint (Load): outside flag per triangle (empty without a footprint), fixed edges by
  // vertex pair, and whether a vertex is on one (the cheap test that spares most look-ups).
  std::vector<std::uint8_t> outside_;
  std::unordered_set<std::uint64_t> fixed_;
  std::vector<std::uint8_t> fixedVertex_;

  std::vector<std::int32_t> flips_;    // edges to test, opposite the new vertex
  std::vector<std::int32_t> touched_;  // see Touched
  std::vector<std::int32_t> fan_;      // see Star
  FlipWatcher watcher_ = nullptr;
  const void* watcherContext_ = nullptr;
};

template <class TurnSign>
std::vector<std::int32_t> VOQTinTriangulation::MonotoneChain(const std::vector<std::int32_t>& sorted, TurnSign turn) {
  std::vector<std::int32_t> h(2 * sorted.size() + 1);
  std::size_t k = 0;
  for (std::int32_t p : sorted) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  const std::size_t lower = k + 1;
  for (std::size_t j = sorted.size() - 1; j-- > 0;) {
    const std::int32_t p = sorted[j];
    while (k >= lower && turn(h[k - 2], h[k - 1], p) <= 0) --k;
    h[k++] = p;
  }
  h.resize(k - 1);
  return h;
}
