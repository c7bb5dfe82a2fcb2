#pragma once
// The seed of the mesh-enrichment operator: a triangle mesh in plain arrays, made from a
// triangle mesh cell by VOQCldPolygonServices::CreateBasicMesh and deleted by its caller.
#include <array>
#include <vector>

class VOQCldBasicMesh {
 public:
  // One entry per vertex number of the cell, removed vertices included (entry i - 1 is
  // vertex i), so that vertex numbers survive the trip: coordinates x, y, z in millimetres.
  std::vector<std::array<double, 3>> vertices;
  // The active triangles of the cell in ascending number, as 0-based indices into `vertices`,
  // turning as they turn in the cell.
  std::vector<std::array<int, 3>> triangles;

  int GetNbVertices() const { return static_cast<int>(vertices.size()); }
  int GetNbTriangles() const { return static_cast<int>(triangles.size()); }
};
