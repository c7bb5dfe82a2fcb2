#pragma once
// Break lines on a triangle mesh cell: makes the polylines of scan cells run along edges of
// the mesh, in plan (xy), editing the loaded mesh in place. Works through the break-line
// kernel (VOQBreakLineInserter), whose orientation and in-circle decisions are exact.
//
// LoadMesh(polygon)
//   The mesh to edit. The operator holds a counted reference on the polygon until another
//   mesh is loaded or the operator goes. E_INVALIDARG, nothing loaded, for a null polygon or
//   a mesh that cannot take break lines: its active triangles do not all turn the same way
//   in plan, one is flat in plan, an edge is shared by more than two of them or twice the
//   same way, or a vertex coordinate is not finite. S_OK otherwise.
//
// Run(scans)
//   Inserts the polylines of the body `scans`: its scan cells (listing option 0, so the
//   scans of its sets too), in body order, each through its active points in order.
//   For each segment of a polyline: its end points go into the mesh by face or edge split
//   with the line's coordinates (an end point within the snapping distance of a vertex takes
//   that vertex); every mesh edge that the segment crosses is split at the crossing, with z
//   taken from the line there (interpolated by plan distance); every vertex of the chain,
//   old ones the line passes through included, carries the line's z. So each segment becomes
//   a chain of mesh edges, marked so that no later flip removes them, in this run or a later
//   run of the same operator (a later line crossing it splits it into two marked halves).
//   Parts of a line outside the mesh in plan are ignored. Lawson flips (never across a marked
//   edge) restore the constrained Delaunay triangulation around each new vertex.
//   Only active triangles take part; inactive ones keep their numbers and vertices.
//   The polygon is then rewritten: its vertices keep their numbers (an old vertex changes only
//   in z, where a line passes through it), new vertices are appended (with new identifiers of
//   the factory), changed triangles are rewritten under their numbers and new ones appended,
//   active; the polygon is completed again. The plan area of the mesh does not change.
//   Answers S_OK when some part of a line lies on the mesh; S_FALSE when none does (nothing
//   changed; a body without scans too); E_FAIL when no mesh is loaded or the body is null;
//   E_INVALIDARG, nothing changed, when a point of a polyline is not finite or the loaded
//   mesh no longer takes break lines. GetErrorText says what was wrong.
//
// Snapping distance: VOQCldTolerance::ResolutionG0 of the polygon's factory, in plan; a
// segment shorter than it adds no edge.
// Cost of a run: O(V + T) to read and write the mesh of V vertices and T triangles, plus the
// kernel's O(k) expected per segment crossing k edges.
#include <string>
#include <vector>

#include "VOQCldPolygon.h"
#include "VOQEditableMesh.h"
#include "VOQTypes.h"

class VOQCldBody;

class VOQCldBreakLinesOper {
 public:
  VOQCldBreakLinesOper();
  ~VOQCldBreakLinesOper();
  VOQCldBreakLinesOper(const VOQCldBreakLinesOper&) = delete;
  VOQCldBreakLinesOper& operator=(const VOQCldBreakLinesOper&) = delete;

  HRESULT LoadMesh(VOQCldPolygon* polygon);
  HRESULT Run(VOQCldBody* scans);

  // Results of the last run. Per polyline of the body, in order: the pieces of the line
  // lying on the mesh, each a chain of polygon vertex numbers joined by mesh edges.
  const std::vector<std::vector<std::vector<int>>>& GetChains() const { return chains_; }
  // Vertices the last run added.
  int GetNbNewVertices() const { return newVertices_; }
  // Why the last call failed; empty after a success.
  const std::string& GetErrorText() const { return error_; }

 private:
  // The active triangles of the polygon in number order (their numbers in `numbers`) over
  // every vertex of the polygon (vertex v at index v - 1), with the marked edges that are
  // still mesh edges.
  VOQEditableMesh ReadMesh(std::vector<int>& numbers) const;

  VOQCldPolygon_var polygon_;
  std::vector<std::array<int, 2>> constrained_;  // marked edges, polygon vertex numbers - 1
  std::vector<std::vector<std::vector<int>>> chains_;
  int newVertices_ = 0;
  std::string error_;
};
