#pragma once

#include <array>
#include <vector>

// A triangle mesh as the mesh editing kernels take and give it: plain arrays, free of the
// host object model, so the host operators can fill it from a polygon cell and read it back.
struct VOQEditableMesh {
  // Vertex coordinates (x, y, z), millimetres. A vertex keeps its index through every edit;
  // vertices created by an edit are appended.
  std::vector<std::array<double, 3>> vertices;

  // Triangles as three 0-based vertex indices, all turning the same way in plan
  // (counter-clockwise seen from the projection direction, or all clockwise).
  std::vector<std::array<int, 3>> triangles;

  // Edges that no flip may remove (break lines), as vertex index pairs (lower index first).
  // Each must be an edge of the mesh. When an edit splits a constrained edge, both halves
  // stay constrained.
  std::vector<std::array<int, 2>> constrainedEdges;
};
