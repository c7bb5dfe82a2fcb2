#pragma once
// VOQPlanDelaunay: the plan-view (2-D) Delaunay triangulation of a set of points, for turning
// scattered survey points into a triangle mesh. The header holds only standard types: the
// CGAL code lives in one source file, which is slow to compile.
//
// Input: parallel arrays x, y (any length unit, the same for both), finite.
// Duplicates: a point with the same (x, y) as an earlier one (exactly equal coordinates) is
// dropped; the first in input order is kept.
// Result: `kept`, the input indices of the points kept, increasing; `triangles`, index
// triples into `kept` (0-based), counter-clockwise seen from +z. Every kept point is a
// vertex of some triangle, and the triangles cover the convex hull of the points exactly.
// Where points are cocircular the Delaunay triangulation is not unique: the one answered is
// deterministic (the same input gives the same triangles).
//
// Predicates: CGAL's exact orientation and in-circle predicates (filtered, exact fall-back),
// so grids, collinear runs and near-degenerate input triangulate correctly.
// Errors: std::invalid_argument when x and y differ in size, a coordinate is not finite, or
// the distinct points are fewer than 3 or all on one line ("fewer than 3 non-collinear
// points"); the message says which.
// Complexity: O(n log n) for n points (a sort for the duplicates, a spatial sort, then
// expected O(1) per insertion); memory about 200 bytes per point (the triangulation's
// vertices and faces, and the sorted copies).
#include <array>
#include <cstddef>
#include <span>
#include <vector>

class VOQPlanDelaunay {
 public:
  struct Result {
    std::vector<std::size_t> kept;
    std::vector<std::array<int, 3>> triangles;
  };

  static Result Triangulate(std::span<const double> x, std::span<const double> y);
};
