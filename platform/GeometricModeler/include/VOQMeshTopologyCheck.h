#pragma once

// Topology of a triangle mesh given by indices: its edges, the faults that keep it from being
// a 2-manifold, its connected components and whether it is closed.
//
// Terms (edges are undirected pairs of vertex indices; a triangle a, b, c has the edges ab,
// bc and ca and runs along them in that direction):
//   boundary edge      used by one triangle only; a mesh without one is closed.
//   non-manifold edge  used by three triangles or more.
//   inconsistent edge  used by two triangles that run along it the same way: their
//                      orientations disagree.
//   non-manifold vertex  a vertex whose triangles do not form one fan, where two triangles
//                      at the vertex belong to one fan when a chain of triangles at the
//                      vertex, each sharing an edge at the vertex with the next, joins them
//                      (the bow-tie: two triangles that share only the vertex). A vertex on
//                      a non-manifold edge is reported through the edge only.
//   degenerate triangle  one that repeats a vertex index. It has no edges here, belongs to no
//                      component and keeps the mesh from being a closed oriented manifold.
//   component          a class of triangles joined by shared edges (sharing a vertex does not
//                      join), numbered from 0 in the order of their first triangle.
// Only indices count: coincident vertices with different indices are different vertices, and
// a triangle of zero area with three distinct indices is an ordinary triangle.
//
// Lists are in ascending order (edges by first then second index). Complexity O(T log T) time
// and O(T + V) memory for T triangles and V vertices (about 60 bytes a triangle at the peak,
// the mesh's own left aside).
// Errors: std::invalid_argument when VOQTriangleSoup::Validate() rejects the mesh, or when
// it holds more than 2^29 triangles.

#include <cstddef>
#include <vector>

#include "VOQTriangleSoup.h"

class VOQMeshTopologyCheck {
 public:
  struct Edge {
    int v0;             // the smaller vertex index
    int v1;             // the larger one
    int triangleCount;  // triangles that use the edge
  };

  explicit VOQMeshTopologyCheck(const VOQTriangleSoup& mesh);

  std::size_t EdgeCount() const { return edgeCount_; }
  const std::vector<Edge>& BoundaryEdges() const { return boundaryEdges_; }
  const std::vector<Edge>& NonManifoldEdges() const { return nonManifoldEdges_; }
  const std::vector<Edge>& InconsistentEdges() const { return inconsistentEdges_; }
  const std::vector<int>& NonManifoldVertices() const { return nonManifoldVertices_; }
  const std::vector<int>& DegenerateTriangles() const { return degenerateTriangles_; }
  // Vertices that no triangle uses (degenerate ones included).
  std::size_t IsolatedVertexCount() const { return isolatedVertexCount_; }

  int ComponentCount() const { return componentCount_; }
  // Component of a triangle, -1 for a degenerate one. Throws std::out_of_range for an index
  // past the last triangle.
  int ComponentOf(std::size_t triangle) const { return component_.at(triangle); }

  // At least one triangle that is not degenerate, and no boundary edge.
  bool IsClosed() const { return closed_; }
  // No non-manifold edge and no non-manifold vertex.
  bool IsManifold() const { return nonManifoldEdges_.empty() && nonManifoldVertices_.empty(); }
  // Closed, every edge used by exactly two triangles running along it in opposite directions,
  // and no degenerate triangle: the shell of a solid, consistently oriented.
  bool IsClosedOrientedManifold() const {
    return closed_ && nonManifoldEdges_.empty() && inconsistentEdges_.empty() && degenerateTriangles_.empty();
  }

 private:
  std::size_t edgeCount_ = 0;
  std::vector<Edge> boundaryEdges_;
  std::vector<Edge> nonManifoldEdges_;
  std::vector<Edge> inconsistentEdges_;
  std::vector<int> nonManifoldVertices_;
  std::vector<int> degenerateTriangles_;
  std::size_t isolatedVertexCount_ = 0;
  int componentCount_ = 0;
  std::vector<int> component_;
  bool closed_ = false;
};
