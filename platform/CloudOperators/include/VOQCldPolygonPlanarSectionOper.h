#pragma once
// Sections of the triangle meshes of a cloud body by planes: the polylines where a plane
// cuts the meshes, as the contour map takes them.
//
// Construction(body)
//   The operator on the triangle-mesh cells (VOQCldPolygon) that `body` lists with listing
//   option 0 (those of its sets included), each once, in body order. It holds a counted
//   reference on the body, and from the first Run one on each cell's mesh, whose vertices and
//   triangles it reads where they are (it copies none). An edit of one of those meshes after
//   a Run (VOQIPolyMesh::GetRevision: a vertex moved, a triangle added, rewritten, switched on
//   or off) makes the next Run list the body's cells and build its index again. A null body gives an operator whose Run finds nothing.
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
// Cost: the first Run builds an index of the active triangles by z range, in O(V + T): buckets
// about twice as high as a triangle's mean z extent (measured on every 16th triangle), each
// listing the triangles that overlap it with their z range inside it (8 bytes an entry, about
// 1.5 entries a triangle: 12 bytes a triangle). A horizontal plane then reads the entries of
// one bucket, about three times as many as the triangles it cuts, reads the vertices of those
// whose range holds the plane and chains the cut ones through a hash of their edge keys:
// O(k) for the k entries of its bucket, plus about 130 bytes a cut triangle while it runs and 24
// bytes a point of the result. Another plane tests every active triangle: O(T).
// On a rough terrain grid of 2,097,152 triangles (bench/VOQCldPolygonPlanarSectionOperBench.cpp,
// bench/run-contour-bench) the first Run takes about 0.1 s and the operator about 31 MB; a
// plane that cuts 12,000 triangles about 1 ms.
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
