#pragma once
// Sections of the triangle meshes of a cloud body by planes: the polylines where a plane
// cuts the meshes, as the contour map takes them.
//
// Construction(body)
//   The operator on the triangle-mesh cells (VOQCldPolygon) that `body` lists with listing
//   option 0 (those of its sets included), each once, in body order. It holds a counted
//   reference on the body; a null body gives an operator whose Run finds nothing. The cells
//   are read on the first Run: later edits of the body or its cells are not seen.
//
// Run(plane)
//   Cuts every active triangle of every cell by the plane and chains the pieces into
//   polylines, replacing the results of the previous Run. Answers S_OK when it found a
//   polyline, S_FALSE when it found none (also for a null body or a plane that misses the
//   meshes).
//   - Symbolic perturbation: a vertex whose signed distance to the plane is 0 counts as
//     lying on the side the normal points to ("above"). A triangle is cut when it has a
//     vertex on each side, so every edge from a vertex below to a vertex above is cut once
//     and no piece is counted twice or missed; a triangle lying in the plane is not cut, its
//     border comes from the triangles beside it that reach below the plane.
//   - The point on an edge is computed from its end below towards its end above, the same
//     for every triangle on the edge, so the pieces of neighbouring triangles meet exactly;
//     an edge whose end above lies in the plane gives that vertex exactly. For a horizontal
//     plane (normal (0, 0, 1) or (0, 0, -1)) every point has the plane's z exactly.
//   - Chaining: two pieces join where they cut the same edge (the key of an edge is the pair
//     of its vertex numbers), when exactly one piece leaves the edge and one enters it. A
//     polyline is closed when its pieces come round to the first one: it then repeats its
//     first point exactly as its last. Otherwise it is open and ends on edges of one
//     triangle (mesh border), of three or more (non-manifold), or of two triangles of
//     opposite turns (the orientation flips there).
//   - Consecutive equal points are merged; a polyline that keeps fewer than two points (a
//     vertex in the plane whose neighbours all lie below it) is dropped. No polyline has a
//     segment of length 0.
//   - A polyline stays in its cell. The higher ground (the side the normal points to) lies on
//     its left, seen along the triangles' normals (for a terrain whose triangles turn
//     counter-clockwise seen from above: on the left in plan).
//   - Order: the polylines come in the order of their first cut triangle, cell after cell,
//     triangles in ascending number. A closed polyline starts on the entry edge of its
//     lowest-numbered triangle, an open one at its end from which the higher ground lies on
//     the left.
//   Errors: a VOQError is raised (and the results are empty) when the plane's origin is not
//   finite or its normal was degenerate (VOQMathPlane::IsValid false), when a vertex of an
//   active triangle has a coordinate that is not finite, or when the fault point
//   "VOQCldPolygonPlanarSectionOper::Run" is armed.
//
// InitGetResult()
//   Rewinds the results to the first polyline: S_OK; E_FAIL before any Run. Run rewinds too.
// GetResultInDouble(count)
//   The next polyline as count points x, y, z (3 * count doubles, millimetres), or null with
//   count 0 after the last. The array belongs to the operator and stays valid until the next
//   Run or the operator's end.
//
// Cost: the first Run copies the vertices and active triangles of the cells (48 bytes per
// triangle of a terrain grid) and builds an index of the triangles by z range: buckets of
// about twice the mean z extent of a triangle, each listing the triangles that overlap it
// (4 bytes each, about 1.5 entries per triangle), in O(V + T). A horizontal plane then reads
// one bucket, tests the triangles it lists and chains the cut ones through a hash of their
// edge keys: O(k) for the k triangles of its bucket. Another plane tests every triangle.
// On a terrain of 2,097,152 triangles the first Run takes about 0.1 s and 70 MB, a plane
// about 0.4 ms (bench/VOQCldPolygonPlanarSectionOperBench.cpp).
#include <memory>

#include "VOQCldBody.h"
#include "VOQMathPlane.h"
#include "VOQTypes.h"

class VOQCldPolygonPlanarSectionOper {
 public:
  explicit VOQCldPolygonPlanarSectionOper(VOQCldBody* body);
  ~VOQCldPolygonPlanarSectionOper();
  VOQCldPolygonPlanarSectionOper(const VOQCldPolygonPlanarSectionOper&) = delete;
  VOQCldPolygonPlanarSectionOper& operator=(const VOQCldPolygonPlanarSectionOper&) = delete;

  HRESULT Run(const VOQMathPlane& plane);
  HRESULT InitGetResult();
  const double* GetResultInDouble(int& count);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
