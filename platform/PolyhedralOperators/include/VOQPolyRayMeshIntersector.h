#pragma once
// VOQPolyRayMeshIntersector: the first triangle of a mesh that a ray meets.
//
// Constructed with one length, the tolerance (millimetres, >= 0; a negative value counts as
// 0): a ray that passes within it of a triangle's edge, outside the triangle, still hits it.
// Run(origin, direction, mesh, iterator, result) -> status:
//   - the ray is origin + t * d, t >= 0, d the unit vector of `direction` (a null direction
//     is taken as (0, 0, 1));
//   - the triangles are the active triangles of `mesh` that `iterator` walks (all of the
//     mesh's when the iterator is null); the iterator is walked only when the structures are
//     built (below), from its Begin;
//   - each triangle is met by Moller-Trumbore in doubles; a ray in a triangle's plane meets
//     nothing there; the nearest hit wins, and hits whose t differ by at most the tolerance
//     tie, to the lower triangle number;
//   - 0 (S_OK) for a hit: result = {triangle number, t (millimetres along d), the weights
//     (w0, w1, w2) of the hit point on the triangle's corners: point = w0 P0 + w1 P1 + w2 P2,
//     each >= 0 inside, slightly negative for a hit within the tolerance outside};
//     1 (S_FALSE) for no hit, result untouched; E_INVALIDARG for a null mesh or an origin or
//     direction not finite; E_FAIL when the fault point "VOQPolyRayMeshIntersector::Run" is
//     armed.
// Structures: a CGAL AABB tree of the last mesh's triangles, built at the first Run on a mesh
// and built again when Run gets another mesh or the mesh's revision (VOQIPolyMesh::
// GetRevision) changed; a different iterator over the same mesh and revision reuses it.
// Cost: building O(T log T) and about 130 bytes per triangle; a ray O(log T + k) for the k
// triangles whose boxes (widened by the tolerance) the ray meets.
#include <cstdint>
#include <memory>

#include "VOQMathPoint.h"
#include "VOQMathVector.h"
#include "VOQTypes.h"

class VOQIPolyMesh;
class VOQIPolyMeshTriangleIterator;

class VOQPolyRayMeshIntersector {
 public:
  struct Result {
    int triangle = 0;
    double t = 0.0;
    double weights[3] = {0.0, 0.0, 0.0};
  };

  explicit VOQPolyRayMeshIntersector(double tolerance);
  ~VOQPolyRayMeshIntersector();
  VOQPolyRayMeshIntersector(const VOQPolyRayMeshIntersector&) = delete;
  VOQPolyRayMeshIntersector& operator=(const VOQPolyRayMeshIntersector&) = delete;

  HRESULT Run(const VOQMathPoint& origin, const VOQMathVector& direction, const VOQIPolyMesh* mesh,
              VOQIPolyMeshTriangleIterator* iterator, Result& result);
  // Number of tree builds so far (for tests and the host's journal).
  int GetNbBuilds() const { return builds_; }

 private:
  struct Tree;
  double tolerance_;
  std::unique_ptr<Tree> tree_;
  const VOQIPolyMesh* mesh_ = nullptr;  // the mesh of tree_, not held
  std::uint64_t revision_ = 0;
  int builds_ = 0;
};
