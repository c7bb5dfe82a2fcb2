#pragma once
// The triangle mesh of the cloud modeler: what a VOQCldPolygon holds, and what the
// polyhedral operators make and hand over. Vertices carry the point data of cloud cells
// (identifier, active flag, colour, symbol); triangles are three vertex numbers and an
// active flag.
//
// Editing: AddVertex and AddTriangle append; RemoveVertex marks an unused vertex removed
// (inactive) under its number; Compact drops removed vertices and renumbers the others in
// order, updating the triangles. Triangle numbers never change.
//
// A mesh made on a raster's lattice (SetLattice) reads its points and triangles from it, all
// triangles active, in about 8 bytes per vertex; its first edit of the triangles (adding,
// rewriting, deactivating one, compacting) turns them into stored ones (12 bytes and a bit a
// triangle, 4 bytes a vertex), its first edit of a point turns the points into records
// (VOQCldPointTable). Answers, numbers and revisions are those of the stored mesh.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "VOQCldPointTable.h"
#include "VOQIPolyMesh.h"

class VOQCldPolyMesh : public VOQIPolyMesh {
 public:
  // A new empty mesh with one reference, the caller's.
  static VOQCldPolyMesh* Create() { return new VOQCldPolyMesh(); }

  int GetNbVertices() const override { return vertices_.Size(); }
  int GetNbTriangles() const override {
    return lattice_ ? lattice_->TriangleCount() : static_cast<int>(triangles_.size());
  }
  HRESULT GetTriangleVertices(int t, int vertices[3]) const override;
  HRESULT GetVertexPosition(int v, VOQMathPoint& p) const override;
  HRESULT GetTrianglePositions(int t, VOQMathPoint p[3]) const override;
  HRESULT GetTriangleIterator(VOQIPolyMeshTriangleIterator*& iterator) const override;
  HRESULT GetVertexPositionAccessor(VOQIPolyMeshVertexPositionAccessor*& accessor) const override;
  bool IsTriangleActive(int t) const override;
  HRESULT SetTriangleActive(int t, bool active) override;
  VOQMathBox GetBox() const override;
  std::uint64_t GetRevision() const override { return revision_; }

  // Appends a vertex with identifier `id`; answers its number.
  int AddVertex(const VOQMathPoint& p, int id = 0) {
    Touch();
    return vertices_.Add(p, id);
  }
  // Appends a triangle on three distinct existing, not removed vertices; answers its
  // number, or 0 (nothing added) when a vertex number is invalid or repeated.
  int AddTriangle(int a, int b, int c, bool active = true);
  // Appends `count` active triangles (three vertex numbers each, packed) as AddTriangle would
  // one by one, in one allocation: a triangle AddTriangle refuses is left out. Answers the
  // number of triangles added.
  int AddTriangles(int count, const int* vertices);
  // Gives triangle t the vertices a, b, c (same rules as AddTriangle), keeping its number and
  // active flag: the mesh edits that split and flip triangles in place. E_INVALIDARG, nothing
  // changed, for an invalid triangle number or vertex numbers AddTriangle would refuse.
  HRESULT SetTriangleVertices(int t, int a, int b, int c);
  // True when a triangle uses vertex v. The first call after triangles were added in bulk
  // (AddTriangles, the lattice's triangles stored, Compact) counts the triangles of every
  // vertex, O(T); safe from several threads at once.
  bool IsVertexUsed(int v) const;
  // E_INVALIDARG for an invalid number; E_FAIL when a triangle uses the vertex.
  HRESULT RemoveVertex(int v);
  // Drops removed vertices; oldToNew as VOQCldPointTable::Compact.
  void Compact(std::vector<int>* oldToNew = nullptr);

  // Kernels that walk many triangles read them without checks: the vertex numbers and the
  // active flag of triangle t, 1 <= t <= GetNbTriangles() (the caller's).
  std::array<int, 3> TriangleAt(int t) const {
    return lattice_ ? lattice_->Triangle(t) : triangles_[static_cast<std::size_t>(t - 1)];
  }
  bool IsTriangleActiveAt(int t) const { return lattice_ || active_[static_cast<std::size_t>(t - 1)]; }
  // Brings triangle t's corners towards the cache.
  void PrefetchTriangle(int t) const {
    if (!lattice_) __builtin_prefetch(triangles_.data() + (t - 1));
  }

  // Makes an empty mesh (no vertex, no triangle) that of `lattice`; false, nothing changed,
  // when the mesh is not empty or the lattice is null.
  bool SetLattice(std::shared_ptr<const VOQCldLattice> lattice);
  // The lattice the triangles are read from, null when they are stored.
  const VOQCldLattice* Lattice() const { return lattice_.get(); }

  // The vertex data (polygons expose it as their points). Taking the table for writing
  // counts as an edit of the mesh (a new revision); edits made through a reference kept
  // after a later revision was read are not seen.
  VOQCldPointTable& Vertices() {
    Touch();
    return vertices_;
  }
  const VOQCldPointTable& Vertices() const { return vertices_; }

 private:
  VOQCldPolyMesh() = default;
  void Touch() { revision_ = NextRevision(); }
  static std::uint64_t NextRevision();
  // True when AddTriangle takes a, b, c.
  bool Acceptable(int a, int b, int c) const;
  // Turns the lattice's triangles into stored ones.
  void StoreTriangles();
  // The triangles using each vertex number (index 0 unused), counted when not yet.
  const std::vector<int>& Uses() const;
  VOQCldPointTable vertices_;
  // Triangles as their three vertices in 12 bytes, with the active flags a bit each beside
  // them (a terrain holds two triangles per vertex).
  std::vector<std::array<int, 3>> triangles_;
  std::vector<bool> active_;
  // Triangles using each vertex number (index 0 unused), kept up to date by the edits of
  // single triangles once counted: a bulk of triangles is counted only when a use is asked
  // for (rarely: removing vertices), not at every mesh made in bulk.
  mutable std::vector<int> uses_{0};
  mutable std::atomic<bool> counted_{true};
  mutable std::mutex counting_;
  std::shared_ptr<const VOQCldLattice> lattice_;  // of the triangles, while they are not stored
  std::uint64_t revision_ = NextRevision();
};
