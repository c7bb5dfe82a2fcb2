#pragma once
// A triangle mesh cell (cell type 0x0D214005). It holds a counted VOQCldPolyMesh; its points
// are the mesh's vertices (VOQCldUniCell's point operations read and write them), numbered
// from 1 like the triangles. Numbers are stable while the cell lives; only Compact
// renumbers the vertices (triangle numbers never change). Valid when it has an active
// triangle.
//
// Neighbourhood queries (the triangles around a triangle, an edge or a vertex) read an
// index of the active triangles by vertex, built on the first query in O(V + T) (4 bytes per
// vertex and 12 per triangle) and rebuilt after the mesh changes (VOQIPolyMesh::GetRevision).
// Normals are computed from the current positions at each query.
#include <memory>

#include "VOQCldPolyMesh.h"
#include "VOQCldUniCell.h"
#include "VOQList.h"
#include "VOQMathVector.h"

class VOQCldPolygon : public VOQCldUniCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D214005u;
  unsigned int GetCellType() const override { return TypeCode; }
  bool IsValid() const override;

  int AddVertex(const VOQMathPoint& p) { return AddPoint(p); }
  // Appends a triangle on three distinct vertices that are not removed; answers its number,
  // or 0 when a vertex number is invalid or repeated.
  int AddTriangle(int a, int b, int c, bool active = true);
  // Appends nbPoints points (x, y, z each) and nbTriangles triangles whose vertex numbers
  // count from 1 at the first point of this call. E_INVALIDARG, nothing added, when a count
  // is negative, an array is missing or a triangle refers outside the points given.
  HRESULT SetPointsAndTriangles(int nbPoints, const float* xyz, int nbTriangles, const int* vertices);
  HRESULT SetPointsAndTriangles(int nbPoints, const double* xyz, int nbTriangles, const int* vertices);
  // Appends nbTriangles active triangles on the cell's vertices offset + vertices[k] (three
  // numbers a triangle, packed), in one allocation; a triangle that AddTriangle refuses (a
  // repeated or removed vertex) is left out. E_INVALIDARG, nothing added, when the count is
  // negative, the array is missing or a number falls outside 1 .. GetNbPoints(0) - offset.
  HRESULT AddTriangles(int nbTriangles, const int* vertices, int offset = 0);
  // Makes an empty polygon the mesh of a raster's lattice (VOQCldPolyMesh::SetLattice): its
  // points and triangles are read from it until an edit stores them. E_FAIL, nothing changed,
  // when the polygon has a point or the lattice is null.
  HRESULT SetLattice(std::shared_ptr<const VOQCldLattice> lattice);
  // The lattice the triangles are read from, null once they are stored.
  const VOQCldLattice* Lattice() const { return mesh_->Lattice(); }

  // Option 1 (or any non-zero value): every triangle number; 0: the active triangles.
  int GetNbTriangles(int option = 1) const;
  HRESULT GetTriangle(int t, int vertices[3]) const;
  // Rewrites triangle t on the vertices a, b, c (VOQCldPolyMesh::SetTriangleVertices); the
  // triangle keeps its number and active flag.
  HRESULT SetTriangle(int t, int a, int b, int c);
  bool IsTriangleActive(int t) const;
  HRESULT SetTriangleActive(int t, bool active);

  // The neighbours of active triangle t: for its side k (from its corner k to corner k + 1,
  // k = 1 to 3, at index k - 1) the other active triangle that has that side, in either
  // direction; 0 when no other or more than one does (a border or non-manifold side).
  // E_INVALIDARG, nothing written, for an invalid number or an inactive triangle.
  // O(d) for d triangles at the corners.
  HRESULT GetTriangleNeighbours(int t, int neighbours[3]) const;
  // The active triangles that have the side between vertices a and b (either direction),
  // ascending, in `triangles` (emptied first; empty when a b is no side). E_INVALIDARG for
  // invalid vertex numbers or a == b.
  HRESULT GetEdgeTriangles(int a, int b, VOQRawCollint& triangles) const;
  // The unit normal of triangle t, (b - a) x (c - a) for its corners a, b, c made unit.
  // E_INVALIDARG for an invalid number; E_FAIL, normal untouched, for a triangle without
  // area or with a coordinate that is not finite.
  HRESULT GetTriangleNormal(int t, VOQMathVector& normal) const;
  // The normal at vertex v: the unit normals of the active triangles on v, each weighted by
  // the triangle's angle at v, summed and made unit (the angle-weighted pseudo-normal).
  // E_INVALIDARG for an invalid number; E_FAIL, normal untouched, when no active triangle
  // with an area uses v or the sum is null.
  HRESULT GetVertexNormal(int v, VOQMathVector& normal) const;

  // The mesh with a reference for the caller (who releases it); answers true when the mesh
  // holds a triangle, false for an empty mesh (which is given all the same). False with a
  // null mesh when the fault point "VOQCldPolygon::GetMesh" is armed.
  bool GetMesh(VOQIPolyMesh*& mesh) const;

  // The per-vertex "used" test: a triangle uses vertex v.
  bool IsVertexUsed(int v) const;
  // Marks an unused vertex removed: E_FAIL when a triangle uses it, E_INVALIDARG for an
  // invalid number. SetPointActive(v, false) does the same.
  HRESULT RemoveVertex(int v);
  HRESULT SetPointActive(int v, bool active) override;
  // Drops removed vertices and renumbers the others in order (triangles follow).
  HRESULT Compact();
  // The numbers of the vertices that are not removed, ascending, in a new array the caller
  // frees with delete[] (null when there is none).
  HRESULT GetVertexList(int& count, int*& vertices) const;

 protected:
  VOQCldPointTable& Points() override { return mesh_->Vertices(); }
  // Reading goes through the mesh's const table, so that it counts as no edit of the mesh.
  const VOQCldPointTable& Points() const override { return static_cast<const VOQCldPolyMesh*>(mesh_)->Vertices(); }
  // Points still read from a lattice give the lattice's box, made once.
  VOQMathBox ComputeBox(VOQThreadPool* pool) const override;

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldPolygon(VOQCldBody* body);
  ~VOQCldPolygon() override;
  template <class Real>
  HRESULT Fill(int nbPoints, const Real* xyz, int nbTriangles, const int* vertices);
  // AddTriangles once the numbers are known to be in range.
  HRESULT AppendTriangles(int nbTriangles, const int* vertices, int offset);
  struct Around;
  // The index of the active triangles by vertex, up to date.
  const Around& GetAround() const;
  VOQCldPolyMesh* mesh_;
  mutable std::unique_ptr<Around> around_;
};
VOQDeclareHandle(VOQCldPolygon);
VOQDeclareListPtr(VOQCldPolygon);
