#pragma once

// Is a triangle mesh the shell of a solid, and where does a point lie with respect to it.
//
// Solid: the mesh is closed and consistently oriented, each edge shared by exactly two
// triangles that run along it in opposite directions, with no triangle that repeats a vertex
// (VOQMeshTopologyCheck::IsClosedOrientedManifold). Vertices may still be pinched (two cubes
// touching at a corner) and a mesh of several shells (nested or apart) counts as one solid:
// the classification below is sound for both.
//
// Classify(point, tolerance):
//   OnBoundary  the point is within `tolerance` of the mesh (mesh units, >= 0), or exactly on
//               it whatever the tolerance.
//   Inside / Outside  otherwise, by the parity of the crossings of a ray from the point.
//               Crossings are decided with exact orientation predicates (CGAL's filtered
//               kernel), so a ray never slips between two triangles; a ray that meets an edge
//               or a vertex, or runs in a triangle's plane, is given up for another direction
//               (a fixed sequence, so answers are deterministic). After 64 rejected rays, which
//               takes a point on a plane of symmetry of many triangles at once, the winding
//               number of the shell decides.
//   NotASolid   the mesh is not a solid (open, non-manifold, inconsistently oriented, empty).
// "Inside" is geometric: the region enclosed an odd number of times. The orientation of the
// shell does not change it; SignedVolume tells whether the triangles face outward (positive)
// or inward (negative, an inverted shell).
//
// Errors: the constructor throws std::invalid_argument when VOQTriangleSoup::Validate()
// rejects the mesh; Classify throws it for a point that is not finite or a negative
// tolerance. An open mesh is not an error: it is answered NotASolid, and Fault() says why.
// Cost: construction O(T log T); a classification O(log T + k) for the k triangles met by
// the ray, usually one ray. The object is immutable once built.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "VOQTriangleSoup.h"

class VOQMeshDistanceQuery;

class VOQMeshSolidQuery {
 public:
  enum class Side { Outside, Inside, OnBoundary, NotASolid };

  // Copies the mesh.
  explicit VOQMeshSolidQuery(const VOQTriangleSoup& mesh);
  ~VOQMeshSolidQuery();
  VOQMeshSolidQuery(VOQMeshSolidQuery&&) noexcept;
  VOQMeshSolidQuery& operator=(VOQMeshSolidQuery&&) noexcept;
  VOQMeshSolidQuery(const VOQMeshSolidQuery&) = delete;
  VOQMeshSolidQuery& operator=(const VOQMeshSolidQuery&) = delete;

  bool IsSolid() const { return fault_.empty(); }
  // Empty for a solid; otherwise what keeps the mesh from being one, naming an edge or a
  // triangle, e.g. "edge (3, 7) belongs to one triangle only: the mesh is open".
  const std::string& Fault() const { return fault_; }
  // Volume enclosed, in cubic mesh units, counted positive where the triangles face outward.
  // Meaningful for a solid only (computed for any mesh).
  double SignedVolume() const { return signedVolume_; }

  Side Classify(const std::array<double, 3>& point, double tolerance = 0.0) const;

 private:
  // Parity of the crossings along one direction: 1 odd, 0 even, -1 when the ray met an edge,
  // a vertex or a plane and must be given up, 2 when the point lies exactly on the mesh.
  int CrossingParity(const std::array<double, 3>& p, const std::array<double, 3>& direction) const;
  double WindingNumber(const std::array<double, 3>& p) const;

  VOQTriangleSoup mesh_;
  std::string fault_;
  double signedVolume_ = 0;
  std::array<double, 3> lo_{}, hi_{};  // bounding box of the vertices
  std::unique_ptr<VOQMeshDistanceQuery> distance_;  // null when the mesh is not a solid
};
