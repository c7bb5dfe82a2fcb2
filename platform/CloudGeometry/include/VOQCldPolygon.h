#pragma once
// A triangle mesh cell (cell type 0x0D214005). It holds a counted VOQCldPolyMesh; its points
// are the mesh's vertices (VOQCldUniCell's point operations read and write them), numbered
// from 1 like the triangles. Numbers are stable while the cell lives; only Compact
// renumbers the vertices (triangle numbers never change). Valid when it has an active
// triangle.
#include "VOQCldPolyMesh.h"
#include "VOQCldUniCell.h"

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

  // Option 1 (or any non-zero value): every triangle number; 0: the active triangles.
  int GetNbTriangles(int option = 1) const;
  HRESULT GetTriangle(int t, int vertices[3]) const;
  // Rewrites triangle t on the vertices a, b, c (VOQCldPolyMesh::SetTriangleVertices); the
  // triangle keeps its number and active flag.
  HRESULT SetTriangle(int t, int a, int b, int c);
  bool IsTriangleActive(int t) const;
  HRESULT SetTriangleActive(int t, bool active);

  // The mesh with a reference for the caller (who releases it); answers true when the mesh
  // holds a triangle, false for an empty mesh (which is given all the same).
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
  const VOQCldPointTable& Points() const override { return mesh_->Vertices(); }

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldPolygon(VOQCldBody* body);
  ~VOQCldPolygon() override;
  template <class Real>
  HRESULT Fill(int nbPoints, const Real* xyz, int nbTriangles, const int* vertices);
  VOQCldPolyMesh* mesh_;
};
VOQDeclareHandle(VOQCldPolygon);
VOQDeclareListPtr(VOQCldPolygon);
