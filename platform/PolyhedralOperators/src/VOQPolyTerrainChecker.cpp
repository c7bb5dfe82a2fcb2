/*
 * Finds the active triangles that keep a mesh from being a terrain: those facing against the
 * prevailing plan orientation, and those with no plan area.
 */
#include "VOQPolyTerrainChecker.h"

#include <cmath>

#include "VOQFaultPoints.h"
#include "VOQIPolyMesh.h"

HRESULT VOQPolyTerrainChecker::GetOverhangingTriangles(std::vector<int>& triangles) const {
  if (!mesh_.Get() || VOQFaultPoints::Hit("VOQPolyTerrainChecker::GetOverhangingTriangles")) return E_FAIL;
  const int n = mesh_->GetNbTriangles();
  // Twice the signed plan area of each active triangle (0 for the others).
  std::vector<double> area(static_cast<std::size_t>(n > 0 ? n : 0) + 1, 0.0);
  double up = 0.0, down = 0.0;
  for (int t = 1; t <= n; ++t) {
    VOQMathPoint p[3];
    if (!mesh_->IsTriangleActive(t) || FAILED(mesh_->GetTrianglePositions(t, p))) continue;
    const double a = (p[1].GetX() - p[0].GetX()) * (p[2].GetY() - p[0].GetY()) -
                     (p[1].GetY() - p[0].GetY()) * (p[2].GetX() - p[0].GetX());
    area[static_cast<std::size_t>(t)] = a;
    (a > 0.0 ? up : down) += std::abs(a);
  }
  // The orientation with the larger total area wins, and a tie counts as positive. With 10 up and
  // 3 down, triangles of negative or zero area are listed; an active triangle whose positions
  // cannot be read keeps area 0 and is listed too.
  const double sign = up >= down ? 1.0 : -1.0;
  std::vector<int> out;
  for (int t = 1; t <= n; ++t)
    if (mesh_->IsTriangleActive(t) && sign * area[static_cast<std::size_t>(t)] <= 0.0) out.push_back(t);
  triangles = std::move(out);
  return S_OK;
}
