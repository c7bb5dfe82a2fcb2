#pragma once
// Projection of points onto meshes or polylines: the closest point of the targets, or the
// nearer point where a line through the point meets them.
//
// SetParameters(withInfos, activeOnly, maxDistance, sag)
//   withInfos: Run records where each result lies (GetInfos); activeOnly: LoadTargets takes
//   only the active triangles and points of cloud cells (false: all of them); maxDistance
//   (millimetres): a point farther than this from its result fails, 0 for no limit; sag
//   (millimetres): the accuracy of the tessellation of topological targets, 0 for each body's
//   own (VOQCldPolygonServices::Tessellate: the stand-in's bodies are their own tessellation,
//   so it changes no result). Read by later calls of LoadTargets and Run. S_OK; E_INVALIDARG,
//   nothing changed, for a negative or non-finite distance or sag. Defaults: true, true, 0, 0.
//
// LoadTargets(targets, triangles)
//   Replaces the targets with those of the list, in its order. triangles true: the
//   triangles of the triangle-mesh cells of cloud bodies (listing option 0) and of triangle-
//   mesh cells given alone, and the triangles of topological bodies (VOQBody); false: the
//   segments between consecutive points of the scans of cloud bodies (option 0) and of scans
//   given alone, and the wires of topological bodies. Anything else in the list is passed
//   over. The operator copies the positions and holds a counted reference on each cloud cell
//   it read; a topological body is copied into a triangle-mesh or scan cell of the
//   operator's own (its triangles keep their numbers, VOQCldPolygonServices::Tessellate; a
//   wire's points keep their order), which GetInfos gives as the cell. S_OK when a triangle
//   (a segment) was loaded; E_FAIL with no target otherwise, or when a position of a target
//   is not finite.
//
// SetProjectionMode(mode)
//   0 (the default): the closest point of the targets in space. 2: along the projection
//   direction, both ways, the nearer point where the line through the point meets a triangle
//   (the one ahead on a tie); triangle targets only. S_OK; E_INVALIDARG for another mode.
// SetProjectionDirection(direction)
//   The direction of mode 2 ((0, 0, 1) by default). E_INVALIDARG for a null or non-finite one.
//
// Run(point)
//   Projects the point. S_OK when a result was found; E_FAIL when none was: no target, mode 2
//   on polyline targets, the line meets no triangle, or the result is farther than the
//   maximum distance; E_INVALIDARG for a point that is not finite. A failed Run forgets the
//   previous result.
//
// GetResult(type, point)
//   Result types 1 and 2 (both the projected point, millimetres): 1 and the point after a
//   successful Run; 0 (point untouched) without one or for another type.
// GetInfos(position, element, cell, type, where)
//   Where the last result lies. Triangle targets: element the triangle's number in `cell`,
//   position its barycentric coordinates on the triangle's corners 1, 2, 3 (they sum to 1);
//   polyline targets: element the number in `cell` of the first point of the segment,
//   position (1 - s, s, 0) for the parameter s along it. type: 2 on a vertex (a corner, a
//   point) when the result lies within VOQCldTolerance::TolG0 of it, `where` its corner (1 to
//   3; for a segment 1 its first point, 2 its second); else 3 on an edge when within TolG0 of
//   a side, `where` the side k from corner k to corner k + 1 (a segment: 1); else 1 inside
//   the triangle (where 0). The cell is not counted and lives as long as the targets. S_OK;
//   E_FAIL, outputs untouched, without a successful Run or with withInfos false.
//
// Cost: LoadTargets O(T log T) for T triangles (VOQMeshDistanceQuery, about 410 bytes per
// triangle) or O(S log S) for S segments; Run O(log T) (O(log S)) for points near the targets.
#include <memory>

#include "VOQCldUniCell.h"
#include "VOQGeometry.h"
#include "VOQMathPoint.h"
#include "VOQMathVector.h"
#include "VOQTypes.h"

class VOQCldProjectionOper {
 public:
  VOQCldProjectionOper();
  virtual ~VOQCldProjectionOper();
  VOQCldProjectionOper(const VOQCldProjectionOper&) = delete;
  VOQCldProjectionOper& operator=(const VOQCldProjectionOper&) = delete;

  HRESULT SetParameters(bool withInfos, bool activeOnly, double maxDistance, double sag);
  HRESULT LoadTargets(const VOQListPtrVOQGeometry& targets, bool triangles);
  HRESULT SetProjectionMode(int mode);
  HRESULT SetProjectionDirection(const VOQMathVector& direction);
  HRESULT Run(const VOQMathPoint& point);
  int GetResult(int type, VOQMathPoint& point) const;
  HRESULT GetInfos(double position[3], int& element, VOQCldUniCell*& cell, int& type, int& where) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
