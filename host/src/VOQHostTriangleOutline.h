#pragma once
// The outline in plan of a set of triangles: the polygons, with their holes, that the
// triangles cover together, as GIS tools take them.
//
// Outline(vertices, triangles): the vertices' x y (any unit; z is not read) and triangles
// of 0-based vertex indices, sharing vertices by index (two corners at one place but of
// different indices are not joined). Triangles without area in plan are left out; the others
// are turned counter-clockwise. The boundary is made of the triangle sides that no other
// triangle of the set has in the opposite direction, chained into rings: outer rings
// counter-clockwise, holes clockwise. Where the region touches itself at a vertex (two parts
// meeting at a corner, a hole touching its polygon), each ring goes on along the side that
// keeps the region on its left nearest to the side it came by, so that rings meet at such a
// vertex without crossing; a walk that comes back to a vertex (a hole touching its outer ring
// at a corner) is cut there into two rings, so that each ring passes every vertex once. Each hole belongs to the
// smallest outer ring around a triangle beside it. Rings are answered as vertex indices
// without the closing repetition, starting at their lowest index, polygons in order of their
// lowest vertex index, holes likewise.
//
// Area(vertices, triangles): the plan area the triangles cover, summed over them (units
// squared); triangles are taken as they are, overlaps counted twice.
// Cost: O(T log T) for T triangles.
#include <array>
#include <vector>

class VOQHostTriangleOutline {
 public:
  struct Polygon {
    std::vector<int> outer;
    std::vector<std::vector<int>> holes;
  };

  static std::vector<Polygon> Outline(const std::vector<std::array<double, 3>>& vertices,
                                      const std::vector<std::array<int, 3>>& triangles);
  static double Area(const std::vector<std::array<double, 3>>& vertices, const std::vector<std::array<int, 3>>& triangles);
};
