#pragma once

// Distances from points to a triangle mesh, over bounding-box hierarchies of its triangles
// built once.
//
// Queries
//   Nearest     the nearest point of the mesh to a point, the triangle it lies on, the
//               unsigned and the signed distance. Optionally only orthogonal projections count,
//               and a threshold drops points that are farther away.
//   FirstHit    the first point where the ray origin + t * direction, t >= 0, meets the mesh.
//   AlongLine   the first hits of the line through the origin in both directions; the nearer
//               one is answered, signed by the direction (negative behind the origin), and
//               the one ahead on a tie. HitsBothWays answers both.
//   *Batch      the same over many points, filling caller-owned arrays.
//   TrianglesMetBySegment  the triangles a closed segment touches (exact test), for kernels
//               that run their own exact predicates on them (VOQMeshSolidQuery).
//
// Sign convention of Nearest: the signed distance is positive when the point lies on the side
// that the mesh normal points to, negative on the other side; corners a, b, c of a triangle
// give the normal (b - a) x (c - a). "The normal" is taken at the nearest point: the
// triangle's own normal when that point is inside the triangle, and the angle-weighted
// pseudo-normal when it lies on an edge (sum of the unit normals of the triangles sharing the
// edge) or on a vertex (unit normals weighted by the triangles' angles at the vertex). With it
// the sign is right for points near edges and vertices too, where the normal of whichever
// triangle happened to be nearest can point either way (Baerentzen and Aanaes, 2005). A point
// whose side stays undecided (it lies in the tangent plane at its nearest point, as points
// straight beside an open border do) gets a positive signed distance; a point on the mesh 0.
// For a terrain with counter-clockwise triangles seen from above, points above are positive.
//
// Orthogonal only: the nearest point is accepted when the point projects orthogonally onto a
// triangle there, i.e. the offset from the nearest point to the query point is parallel to the
// normal of the hit triangle or of another triangle that shares the edge or vertex it lies on
// (relative tolerance 1e-9). A point above the shared edge of two coplanar triangles passes;
// a point whose projection was clamped to an edge or a vertex of a ridge or a corner does not.
// The option does not apply to the line queries.
//
// Orthogonal within a tolerance (orthogonalTolerance >= 0), nearest queries only: a nearest
// point q inside the hit triangle is accepted as it is; one on an edge or a vertex is
// accepted when the point p projects orthogonally onto a triangle holding q, within the
// tolerance t = max(orthogonalTolerance, 1e-9 (|p - q| + 1)): |p - q| <= t, or the part of
// p - q across the hit triangle's normal is at most t, or, q lying within 1e-7 of the hit's
// longest side from one of its corners (else from one of its edges), another triangle
// holding that corner (that edge) has p - q within t of its normal and p's projection on its
// plane within t of it. Degenerate triangles have no normal: all of p - q is across it.
// What the test takes is read from the index (its vertices' fans, the triangles' corners),
// on the thread that answers the point.
//
// Threshold: a point whose distance (or line hit) is farther than the threshold is reported
// as not measured; equal to the threshold is measured. A negative threshold means no limit.
// The threshold also bounds the search, so small thresholds make queries cheaper.
//
// Units are those of the mesh (millimetres in the model). Results are deterministic.
//
// Errors: the constructor throws std::invalid_argument for a mesh without triangles or one
// that VOQTriangleSoup::Validate() rejects; line queries throw it for a zero or non-finite
// direction; batch forms throw it when an output array is neither empty nor of the size the
// input needs. A query point that is not finite is answered "not measured", never thrown.
//
// Structures: nearest queries walk a four-wide bounding volume hierarchy of our own, built
// over the Morton order of the triangles' box centres (a radix sort, then cuts where the
// codes' highest differing bit splits a range evenly enough, else in its middle; float boxes
// rounded outward and float bounds of the triangles' planes, with margins, so that pruning
// never drops the answer: the result is the one an exhaustive search in double gives). A
// triangle is passed over unmeasured only when a bound of its distance clears the best one
// by more than the rounding of a measured distance, so that a point on a vertex or an edge,
// at distance 0 from several triangles, gets the lowest of them whatever the order of the
// search. The leaves' triangles are 16-byte records of their corners' indices and their index
// in the soup; what measuring takes beyond the leaves' float bounds (normals, the projection's
// coordinates, the angle-weighted pseudo-normals of edges and vertices) is worked out from the
// corners where it is needed, which are kept in a Morton order of their own, and from the
// vertices' fans (the triangles around each vertex). Line queries
// take from the same hierarchy the triangles whose boxes the segment through the mesh's box
// (or within the threshold) may meet, and CGAL's exact intersection decides each, so that a
// line through an edge or a vertex is never missed. TrianglesMetBySegment uses a CGAL AABB
// tree with CGAL's exact predicates, built on its first call. Batches are answered in a
// Morton order of the points, each point starting from the triangle found for the one
// before; the points are copied in that order into small blocks and their answers copied
// back, so that points given in random order cost little more than points given in order.
// The answers are the same as those of single queries.
//
// Threads: a batch given a pool (VOQThreadPool) of several threads computes the spatial
// order of its points on the pool's threads (Morton codes and radix passes cut into runs),
// then cuts that order into runs of 8192, each answered on one of the pool's threads and
// written to the caller's arrays at those points' own indices only. Batches of at most 8192
// points, or without a pool, are answered on the caller's thread. A construction given a
// pool runs its loops over triangles and vertices, the radix sorts of the triangles' and the
// vertices' codes and of the vertices' fans, the hierarchy's subtrees and their copy into it
// on the pool's threads; the object and its answers are those of a construction without one.
//
// Cost: construction O(T log T) time (linear sorts, then a binary search per node). The
// object holds about 130 bytes per triangle of a terrain (two triangles a vertex; 136 on a
// greedy TIN of 3.3 million triangles): 65 to 70 of leaves (four triangles' float bounds a
// block, the leaves of nearby parts of the hierarchy sharing blocks), 20 to 23 of nodes, 17 of
// records, 12 of vertices and 14 of vertex fans; its build peaks at about 155 (the triangles'
// float boxes and codes while the hierarchy is built, its subtrees' nodes before their copy
// into it), given back before it returns. 200,000 triangles take 60
// to 100 ms on one core (see bench/VOQMeshDistanceQueryBench.cpp, whose bytes_per_triangle
// counts the heap the object holds). A point off the mesh whose nearest point is a vertex
// costs about a microsecond more (the vertex's pseudo-normal from its fan). The CGAL tree takes about 130 bytes per triangle more
// once TrianglesMetBySegment is called. Nearest is O(log T) for points near the mesh, about
// 1.3 (points within 2 m of a terrain with 1 m spacing) to 2 (within 0.3 m) million points a
// second on one core in batches against a 200,000-triangle terrain, in random order or not;
// line queries are O(log T + k) for k triangles whose boxes the line meets within the mesh's
// box (or within the threshold), about 1.5 million vertical lines a second on the same
// terrain. A batch holds 20 bytes a point of its spatial order, for at most 1,048,576 points
// at a time (the buffers are kept from one such chunk to the next). The object is immutable
// once built (the CGAL tree's first build is guarded): const queries may run from several
// threads at once.

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "VOQTriangleSoup.h"

class VOQThreadPool;

class VOQMeshDistanceQuery {
 public:
  // Where the nearest point lies on the triangle that was hit.
  enum class Feature { None, Face, Edge, Vertex };

  struct Options {
    // Largest distance measured, in mesh units. Negative: no limit.
    double threshold = -1.0;
    // Nearest queries only: accept the nearest point only where the projection is orthogonal.
    bool orthogonalOnly = false;
    // Nearest queries only, when not negative: accept the nearest point only where the point
    // projects orthogonally onto a triangle that holds it within this lateral tolerance, in
    // mesh units (see "Orthogonal within a tolerance" above).
    double orthogonalTolerance = -1.0;
  };

  struct Hit {
    // False when nothing was found within the threshold, the projection was not orthogonal
    // (orthogonal-only queries), the line misses the mesh, or the query point is not finite.
    bool measured = false;
    // 0-based index of the triangle in the soup; -1 when not measured. Where several are
    // nearest (the nearest point lies on an edge or a vertex they share), the lowest index.
    int triangle = -1;
    // Nearest point (or line hit) on the mesh; NaN when not measured.
    std::array<double, 3> point{kNaN, kNaN, kNaN};
    // Unsigned distance, >= 0; NaN when not measured.
    double distance = kNaN;
    // Nearest: signed by the side of the mesh (see the convention above). Line queries: the
    // parameter of the hit along the unit direction, negative behind the origin. NaN when
    // not measured.
    double signedDistance = kNaN;
    // Nearest: the part of the hit triangle the nearest point lies on. Line hits: Face.
    Feature feature = Feature::None;
  };

  // The first hits of a line ahead of its origin (signedDistance >= 0) and behind it (<= 0).
  struct LineHits {
    Hit ahead;
    Hit behind;
  };

  // Caller-owned result arrays for the batch forms; leave a span empty when its values are
  // not wanted. Values of unmeasured points are the sentinels of Hit (NaN, triangle -1).
  struct BatchOutput {
    std::span<double> distance;        // one per point
    std::span<double> signedDistance;  // one per point
    std::span<double> point;           // three per point: x, y, z
    std::span<int> triangle;           // one per point
    std::span<Feature> feature;        // one per point: where the nearest point lies
  };

  static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

  // Copies the triangles of the mesh into the tree; the soup is not kept. With a pool of
  // several threads, the loops over the triangles run on its threads; the object and its
  // answers are the same.
  explicit VOQMeshDistanceQuery(const VOQTriangleSoup& mesh, VOQThreadPool* pool = nullptr);
  ~VOQMeshDistanceQuery();
  VOQMeshDistanceQuery(VOQMeshDistanceQuery&&) noexcept;
  VOQMeshDistanceQuery& operator=(VOQMeshDistanceQuery&&) noexcept;
  VOQMeshDistanceQuery(const VOQMeshDistanceQuery&) = delete;
  VOQMeshDistanceQuery& operator=(const VOQMeshDistanceQuery&) = delete;

  std::size_t TriangleCount() const;

  // The forms without options use the defaults: no threshold, any projection.
  Hit Nearest(const std::array<double, 3>& point) const;
  Hit Nearest(const std::array<double, 3>& point, const Options& options) const;
  Hit FirstHit(const std::array<double, 3>& origin, const std::array<double, 3>& direction) const;
  Hit FirstHit(const std::array<double, 3>& origin, const std::array<double, 3>& direction,
               const Options& options) const;
  Hit AlongLine(const std::array<double, 3>& origin, const std::array<double, 3>& direction) const;
  Hit AlongLine(const std::array<double, 3>& origin, const std::array<double, 3>& direction,
                const Options& options) const;
  LineHits HitsBothWays(const std::array<double, 3>& origin, const std::array<double, 3>& direction,
                        const Options& options) const;

  // Points packed x, y, z. Returns the number of points measured. With a pool of several
  // threads, the points are answered on its threads (see Threads above); the answers are the
  // same. The pool runs no other loop meanwhile.
  std::size_t NearestBatch(std::span<const double> points, const Options& options, const BatchOutput& out,
                           VOQThreadPool* pool = nullptr) const;
  // Directions packed x, y, z: either one direction for every point or one per point.
  std::size_t AlongLineBatch(std::span<const double> points, std::span<const double> directions,
                             const Options& options, const BatchOutput& out, VOQThreadPool* pool = nullptr) const;

  // Indices, ascending, of the triangles that the closed segment [a, b] intersects.
  std::vector<int> TrianglesMetBySegment(const std::array<double, 3>& a,
                                         const std::array<double, 3>& b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
