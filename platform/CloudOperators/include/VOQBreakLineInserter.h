#pragma once

#include <array>
#include <vector>

#include "VOQEditableMesh.h"

// Break-line insertion: makes polylines (3-D, millimetres) run along mesh edges, in plan (xy).
//
// Works on a copy of the mesh. For each polyline, segment by segment:
//   - the end points are inserted by face or edge split, with the line's own coordinates; an end
//     point within the tolerance (in plan) of a vertex takes that vertex instead;
//   - from the start vertex the segment is followed through the triangles: every mesh edge it
//     crosses is split at the crossing (plan position on the segment, z interpolated along the
//     segment by plan distance), and a vertex it passes through (or within the tolerance of a
//     crossing) becomes part of the chain. Each segment so becomes a chain of mesh edges; those
//     edges are marked constrained (later flips, here or in a later edit, never remove them).
//     Crossing an earlier break line splits it and keeps both halves constrained;
//   - every vertex of the chain carries the line's z there (existing vertices the line passes
//     through are set to it), so the surface follows the line along its whole length;
//   - parts of a segment outside the mesh (in plan) are ignored: the line is clipped to the mesh
//     and each part inside becomes a piece of its own (a line may leave and re-enter a
//     non-convex mesh or cross a hole).
// When restoreDelaunay is on, Lawson flips (never across a constrained edge, never folding a
// triangle) restore the constrained Delaunay triangulation around each new vertex.
//
// Input mesh: as for VOQMeshEnricher (triangles turning one way in plan, none flat, manifold
// edges; constrained edges must be mesh edges), otherwise std::invalid_argument. Polylines with
// a non-finite coordinate: std::invalid_argument. A polyline of one point inserts that point;
// an empty polyline does nothing; a segment shorter than the tolerance in plan adds no edge.
//
// Result: the edited mesh (old vertices keep their indices, new ones are appended), and per
// polyline the vertex of each of its points (-1 when outside the mesh) and the pieces of the
// line inside the mesh as vertex chains: consecutive vertices of a piece are joined by a
// constrained mesh edge.
//
// Cost: per segment O(k) expected for the k edges crossed, plus O(T) for each time the segment
// leaves the mesh (the boundary is searched for where it comes back).
class VOQBreakLineInserter {
 public:
  using Point = std::array<double, 3>;
  using Polyline = std::vector<Point>;

  struct Options {
    double tolerance = 1e-3;     // mm, in plan: snapping to existing vertices
    bool restoreDelaunay = true;
  };

  struct LineResult {
    std::vector<int> pointVertex;            // per polyline point: its vertex, or -1 (outside)
    std::vector<std::vector<int>> pieces;    // chains of vertices along the line, inside the mesh
  };

  struct Result {
    VOQEditableMesh mesh;
    std::vector<LineResult> lines;  // one per polyline, in input order
  };

  VOQBreakLineInserter() = default;
  explicit VOQBreakLineInserter(Options options) : options_(options) {}

  Result run(const VOQEditableMesh& mesh, const std::vector<Polyline>& lines) const;

 private:
  Options options_;
};
