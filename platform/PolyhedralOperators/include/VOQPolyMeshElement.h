#pragma once
// A vertex or an edge of a mesh, by vertex numbers (from 1), as the segments of a drop path
// name the element their ends lie on.
struct VOQPolyMeshElement {
  enum Kind : int { Vertex = 0, Edge = 1 };
  Kind kind = Vertex;
  // A vertex: first = its number, second = 0. An edge: its two ends, first < second.
  int first = 0;
  int second = 0;

  friend bool operator==(const VOQPolyMeshElement&, const VOQPolyMeshElement&) = default;
};
