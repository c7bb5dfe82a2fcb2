#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "VOQEditableMesh.h"

// Mesh enrichment: densifies a terrain mesh with the points of a cloud (survey points).
//
// Each cloud point, in input order, is
//   1. located on the mesh in the working plan: the plane normal to the projection direction
//      (Direction mode), or the xy plane (Normal mode). A point whose plan position falls in no
//      triangle lies outside the mesh and is skipped;
//   2. measured against the mesh (see Projection) and skipped when that distance exceeds the
//      threshold;
//   3. skipped when it lies within the tolerance, in plan, of a vertex of the mesh (an input
//      vertex or a point inserted before it; vertices are looked for through the triangles
//      the tolerance disc touches): it is reported with that vertex;
//   4. otherwise inserted as a new vertex with the point's own coordinates: the triangle it
//      falls in splits into three, or the edge it falls on exactly (exact predicate) into two
//      or four triangles;
//   5. and Lawson edge flips restore the Delaunay triangulation in the working plan around the
//      new vertex. An edge is flipped only when its quadrilateral is strictly convex in plan (a
//      flip never folds a triangle); boundary edges and constrained edges never flip. When the
//      input mesh is (constrained) Delaunay in plan, so is the result; edges away from the new
//      points keep their place.
//
// Input mesh: triangles turning the same way in plan, none flat in plan, each edge shared by at
// most two triangles, consistently oriented (otherwise std::invalid_argument naming the
// triangle). Constrained edges of the mesh (break lines) stay edges of the result; when a point
// falls exactly on one, both halves stay constrained. Coordinates are millimetres.
//
// Result: the enriched mesh (old vertices keep their indices, new ones are appended in the
// order of the points they come from), for each cloud point its vertex or the reason it was
// skipped, and for each old vertex its index in the new mesh (the identity, given so that
// per-vertex data can follow without assuming it).
//
// Progress: when set, the callback is called every 4096 points and at the end with (points
// done, points in the cloud); answering false stops the enrichment: the points not reached are
// reported NotProcessed and the mesh holds the points inserted so far.
//
// Errors (std::invalid_argument): a bad mesh (above), a zero or non-finite direction in
// Direction mode, a negative or non-finite tolerance, a non-finite threshold.
//
// Cost: O(V + T) to build the adjacency and the location grid, then per point an expected O(1)
// location (a walk from a hint grid over the mesh's plan box) and expected O(1) flips for
// evenly spread points; O(V + T + n) memory. Measured on one core (Release, the machine loaded
// to 17 to 27 on 15 cores): 100,000 points into a 200,000-triangle terrain take 0.1 to 0.17 s;
// that is 1.1 to 1.35 times the time of CGAL's bulk Delaunay insertion of the same points in
// the same run when they come in random order (median 1.2; CGAL sorts them first, they are
// taken here in their order, the location walks' cache misses overlapped by prefetch walks),
// 0.73 to 0.9 times in survey order (median 0.75).
class VOQMeshEnricher {
 public:
  using Point = std::array<double, 3>;

  enum class Projection : std::uint8_t {
    // Points are projected along `direction`; the distance is taken along it, from the point
    // to the surface straight below or above it.
    Direction,
    // Points are located vertically (xy plan) on a face F; the point is then projected along
    // F's normal onto F's plane, and the face whose plan holds the foot of that projection
    // (F when the foot falls outside the mesh) gives the distance: the point's perpendicular
    // distance to that face's plane. The vertex is still inserted in F, where the point lies
    // in plan, so the mesh never folds. A point exactly on an edge or a vertex takes as F the
    // lowest-numbered triangle holding it, so that its distance depends on the mesh alone.
    Normal,
  };

  enum class Outcome : std::uint8_t {
    Inserted,         // vertex: the new vertex
    OnVertex,         // within the tolerance of a vertex; existingVertex names it
    OutsideMesh,      // the plan position falls in no triangle
    BeyondThreshold,  // farther from the mesh than the threshold
    InvalidPoint,     // a coordinate is not finite
    NotProcessed,     // the enrichment was stopped before this point
  };

  struct PointResult {
    int vertex = -1;          // index of the point's vertex in the result mesh, or -1
    Outcome outcome = Outcome::NotProcessed;
    int existingVertex = -1;  // OnVertex: the vertex the point coincides with
    double distance = std::numeric_limits<double>::quiet_NaN();  // to the mesh, mm (when located)
  };

  struct Options {
    Projection projection = Projection::Direction;
    std::array<double, 3> direction{0.0, 0.0, 1.0};  // Direction mode; its length does not matter
    double threshold = -1.0;  // mm; a point farther from the mesh is skipped; negative: no threshold
    double tolerance = 1e-3;  // mm; plan distance under which a point is taken as an existing vertex
    std::function<bool(std::size_t done, std::size_t total)> progress{};  // false: stop
  };

  struct Result {
    VOQEditableMesh mesh;
    std::vector<PointResult> points;  // one per cloud point, in cloud order
    std::vector<int> oldVertexIndex;  // one per input vertex: its index in `mesh`
    std::size_t inserted = 0;         // number of points inserted
    bool interrupted = false;         // the progress callback stopped the run
  };

  VOQMeshEnricher() = default;
  explicit VOQMeshEnricher(Options options) : options_(std::move(options)) {}

  const Options& options() const { return options_; }
  Options& options() { return options_; }

  Result run(const VOQEditableMesh& mesh, const std::vector<Point>& cloud) const;

 private:
  Options options_;
};
