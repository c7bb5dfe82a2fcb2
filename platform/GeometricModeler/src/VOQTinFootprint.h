#pragma once
// VOQTinFootprint: the starting triangulation of a greedy TIN build whose surface covers a
// footprint and no more. The footprint is given by its outline, directed edges between points
// with the footprint on their left (outer rings counter-clockwise, holes clockwise), each
// counted a number of times; the winding number of a place is the sum of the counts of the
// edges that turn around it, and the footprint is where it is positive (the places covered by
// at least one input triangle when the outline is the sum of counter-clockwise triangles).
//
// Triangulate makes the constrained Delaunay triangulation of the points (CGAL, exact
// predicates) with every edge as a constraint: an edge through another point is split there,
// and the parts are the fixed edges. Each triangle lies on one side of every fixed edge, so
// its winding number is that of any place inside it, found by a walk over the triangles
// from the hull (crossing an edge from its right to its left adds its count).
// Cost: O(n log n) for n points, about 200 bytes per point while it runs; kept in its own
// source file, the only one that includes the constrained triangulation.
#include <array>
#include <cstdint>
#include <vector>

class __attribute__((visibility("hidden"))) VOQTinFootprint {
 public:
  struct Point {
    double u, v;
  };
  // From point a to point b, footprint on the left, counted `count` times (> 0).
  struct Edge {
    std::int32_t a, b, count;
  };
  struct Start {
    std::vector<std::array<std::int32_t, 3>> triangles;  // point numbers, counter-clockwise
    std::vector<std::uint8_t> outside;                   // per triangle: 1 outside the footprint
    std::vector<std::array<std::int32_t, 2>> fixed;      // the fixed edges, point pairs
  };

  // Points must be distinct and not all collinear. Answers false, `out` empty, when two edges
  // cross (the outline would need a vertex where no point is). std::invalid_argument when the
  // edges are no outline: a place with a negative winding number (a ring turning the wrong
  // way) or edges that do not close up.
  static bool Triangulate(const std::vector<Point>& points, const std::vector<Edge>& edges, Start& out);
};
