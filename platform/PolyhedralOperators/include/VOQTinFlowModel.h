#pragma once
// VOQTinFlowModel: the water flow over the vertices of a TIN, shared by every watershed
// operator of this area so that basins, drops, longest paths, catchments, ridges and valleys
// agree on where water goes.
//
// Input: the active triangles of a VOQIPolyMesh (numbers from 1, millimetres). A vertex is
// used when an active triangle has it; inactive triangles and unused vertices take no part.
// The model copies what it needs: the mesh may change or go once Build has returned.
//
// What it holds, numbered as the mesh (index 0 unused):
//   - the triangles (three vertex numbers, in the mesh's orientation) and, per triangle
//     edge k (from corner k to corner k+1 mod 3), the triangle across it (0: a boundary
//     edge); a boundary vertex is one that a boundary edge has;
//   - the key of each vertex, (z, flat distance, number), ordered lexicographically. A flat
//     is a maximal edge-connected set of used vertices of equal z (a vertex without an equal
//     neighbour is a flat of one). Its exits are those of its vertices that have a strictly
//     lower neighbour. The flat distance is the number of edge hops (inside the flat) to the
//     nearest exit; in a flat without exit, to the flat's lowest-numbered vertex, which is
//     then the flat's sink (Barnes, Lehman and Mulla 2014, "An efficient assignment of
//     drainage direction over flat surfaces", the gradient towards lower terrain);
//   - the successor of each vertex: among its neighbours of lower key, the one of largest
//     drop per plan distance (an edge of zero plan length drops infinitely fast), ties to
//     the lower number; in a flat (no strictly lower neighbour, flat distance > 0) the
//     lowest-numbered flat neighbour one hop nearer to the exit (its breadth-first parent).
//     A vertex without successor is a sink. Keys fall strictly along successors, so water
//     always reaches a sink;
//   - the sink each vertex drains to, the sinks in ascending key, and the lowest-key vertex
//     of each triangle (a triangle drains where that vertex drains).
// Optionally (keepStars) the triangles around each vertex, which the drop paths walk.
//
// Errors (Build): E_FAIL for an edge shared by more than two active triangles (a
// non-manifold edge), the model left empty; E_INVALIDARG when an active triangle names a
// vertex the mesh does not have or names one vertex twice; S_FALSE when the progress
// callback interrupted the build (model left empty). A mesh without active triangles
// builds an empty model (S_OK).
//
// Cost: O(V + T) time, plus O(S log S) to order the S sinks (about 200 ms for 1 M vertices
// and 2.1 M triangles on one core); memory 37 bytes per vertex (positions, keys, successors,
// sinks, boundary flags) and 28 per triangle (corners, neighbours, lowest vertex), in large
// blocks (VOQLargeBlockAllocator); while building, 13 more per vertex and 12 per triangle for
// the stars and the best slopes (kept with keepStars: 4 per vertex and 12 per triangle).
// Progress: two sub-steps of the caller's step, "FlowModel.Topology" and "FlowModel.Keys".
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "VOQLargeBlockAllocator.h"
#include "VOQTypes.h"

class VOQIPolyMesh;
class VOQPolyOperatorProgress;

class VOQTinFlowModel {
 public:
  struct Position {
    double x = 0.0, y = 0.0, z = 0.0;
  };

  VOQTinFlowModel() = default;
  VOQTinFlowModel(const VOQTinFlowModel&) = delete;
  VOQTinFlowModel& operator=(const VOQTinFlowModel&) = delete;

  // Builds the model of `mesh` (see the contract above); a second Build replaces the first.
  HRESULT Build(const VOQIPolyMesh& mesh, VOQPolyOperatorProgress* progress = nullptr, bool keepStars = false);

  // The mesh's numbering: vertices 1..GetNbVertices(), triangles 1..GetNbTriangles().
  int GetNbVertices() const { return nbVertices_; }
  int GetNbTriangles() const { return nbTriangles_; }
  int GetNbUsedTriangles() const { return nbUsedTriangles_; }
  // The mesh revision the model was built from.
  std::uint64_t GetMeshRevision() const { return revision_; }

  bool IsVertexUsed(int v) const { return v >= 1 && v <= nbVertices_ && sink_[v] != 0; }
  bool IsTriangleUsed(int t) const { return t >= 1 && t <= nbTriangles_ && lowest_[t] != 0; }
  // Unchecked accessors: the number must be a used vertex or triangle.
  const Position& GetPosition(int v) const { return position_[v]; }
  const std::array<int, 3>& GetTriangle(int t) const { return triangle_[t]; }
  int GetTwin(int t, int k) const { return twin_[t][k]; }
  bool IsBoundaryVertex(int v) const { return boundary_[v] != 0; }
  int GetFlatDistance(int v) const { return flatDistance_[v]; }
  // 0 for a sink.
  int GetSuccessor(int v) const { return successor_[v]; }
  int GetSink(int v) const { return sink_[v]; }
  int GetLowestVertex(int t) const { return lowest_[t]; }
  // The sinks in ascending key.
  const std::vector<int>& GetSinks() const { return sinks_; }
  // Key order: z, then flat distance, then number.
  bool IsKeyLess(int a, int b) const {
    const double za = position_[a].z, zb = position_[b].z;
    if (za != zb) return za < zb;
    if (flatDistance_[a] != flatDistance_[b]) return flatDistance_[a] < flatDistance_[b];
    return a < b;
  }
  // The used triangles around v, ascending; empty unless built with keepStars.
  std::span<const int> GetIncidentTriangles(int v) const {
    if (starOffset_.empty()) return {};
    return {starTriangles_.data() + starOffset_[v], starTriangles_.data() + starOffset_[v + 1]};
  }
  bool HasStars() const { return !starOffset_.empty(); }
  // The local edge k of triangle t whose ends are a and b (either order), or -1.
  int FindEdge(int t, int a, int b) const;
  // Bytes held by the model.
  std::size_t GetMemoryBytes() const;

 private:
  void Clear();
  HRESULT BuildTopology(const VOQIPolyMesh& mesh, VOQPolyOperatorProgress* progress);
  HRESULT BuildKeys(VOQPolyOperatorProgress* progress);

  int nbVertices_ = 0;
  int nbTriangles_ = 0;
  int nbUsedTriangles_ = 0;
  std::uint64_t revision_ = 0;
  VOQLargeVector<Position> position_;
  VOQLargeVector<std::array<int, 3>> triangle_;
  VOQLargeVector<std::array<int, 3>> twin_;
  VOQLargeVector<unsigned char> boundary_;
  VOQLargeVector<int> flatDistance_;
  VOQLargeVector<int> successor_;
  VOQLargeVector<int> sink_;
  VOQLargeVector<int> lowest_;
  std::vector<int> sinks_;
  VOQLargeVector<unsigned char> flags_;  // while building: strictly lower / equal neighbours
  VOQLargeVector<int> starOffset_;       // V + 2 entries while stars exist
  VOQLargeVector<int> starTriangles_;
};
