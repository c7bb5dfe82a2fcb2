#pragma once
// VOQPolyTerrainChecker: finds the triangles of a terrain mesh that overhang.
//
// Constructed on a mesh (a counted reference is held while the checker lives; null is
// allowed and makes every query fail).
// GetOverhangingTriangles(triangles) -> status: `triangles` is replaced by the numbers,
// ascending, of the active triangles whose normal points down or sideways (normal z <= 0)
// once the mesh is oriented upward: its upward orientation is that of the larger plan area
// (the sum of the plan areas of the triangles counter-clockwise seen from above against that
// of the clockwise ones; counter-clockwise on a tie). Vertical and degenerate triangles
// (zero plan area) count as overhanging. S_OK; E_FAIL for a null mesh or when the fault point
// "VOQPolyTerrainChecker::GetOverhangingTriangles" is armed (triangles untouched).
// Cost: O(T), two passes over the triangles.
#include <vector>

#include "VOQPolyMeshReference.h"
#include "VOQTypes.h"

class VOQPolyTerrainChecker {
 public:
  explicit VOQPolyTerrainChecker(const VOQIPolyMesh* mesh) : mesh_(mesh) {}

  HRESULT GetOverhangingTriangles(std::vector<int>& triangles) const;

 private:
  VOQPolyMeshReference mesh_;
};
