#pragma once
// The body of a working zone: a vertical prism over a plan polygon, as the terrain-surface
// build takes working zones (a closed shell, VOQCivilTopoServices::PointInBody tells inside
// from outside).
//
// Make() builds, in `factory`, a body of 2n vertices (the polygon at zLow, then at zHigh)
// and one shell of 2(n - 2) cap triangles plus 2n wall triangles, closed and turned outward:
// the top cap counter-clockwise seen from +z, the bottom cap the other way, each wall
// square split along one diagonal. The caps are triangulated by ear clipping over the
// polygon's own vertices, so the walls and caps share every edge. Vertices where the
// polygon runs straight on are dropped first (they add nothing to the shape and would give
// flat cap triangles).
//
// Input: `polygon` in model millimetres, simple and counter-clockwise (as VOQHostZoneFile
// answers it, once scaled); zLow < zHigh (millimetres).
// Errors (VOQHostError): fewer than 3 vertices that turn, zLow not below zHigh or not
// finite, a body or a triangle that the factory refuses, a polygon that ear clipping cannot
// finish (not simple).
// Cost: O(n^2) per ear removed in the worst case, O(n^3) in all (n is small: hand-drawn zones).
#include <array>
#include <vector>

class VOQBody;
class VOQGeoFactory;

class VOQHostZonePrism {
 public:
  static VOQBody* Make(VOQGeoFactory* factory, const std::vector<std::array<double, 2>>& polygon, double zLow,
                       double zHigh);
};
