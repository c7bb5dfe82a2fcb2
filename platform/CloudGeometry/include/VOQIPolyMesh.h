#pragma once
// A triangle mesh of the polyhedral modeler, counted (VOQPolyRefCounted).
//
// Vertices and triangles are numbered from 1; numbers stay as they are while the mesh lives
// (only an explicit compaction of its owner renumbers vertices). Each triangle has an active
// flag; iteration and counts cover every triangle whatever its flag. Positions are in
// millimetres. Queries by number answer E_INVALIDARG for a number out of range and leave
// their outputs untouched.
#include <cstdint>

#include "VOQIPolyMeshTriangleIterator.h"
#include "VOQIPolyMeshVertexPositionAccessor.h"
#include "VOQMathBox.h"
#include "VOQMathPoint.h"
#include "VOQPolyRefCounted.h"

class VOQIPolyMesh : public VOQPolyRefCounted {
 public:
  virtual int GetNbVertices() const = 0;
  virtual int GetNbTriangles() const = 0;
  // The three vertex numbers of triangle t, in its orientation.
  virtual HRESULT GetTriangleVertices(int t, int vertices[3]) const = 0;
  virtual HRESULT GetVertexPosition(int v, VOQMathPoint& p) const = 0;
  virtual HRESULT GetTrianglePositions(int t, VOQMathPoint p[3]) const = 0;
  // A new iterator (one reference, the caller's), positioned on the first triangle.
  virtual HRESULT GetTriangleIterator(VOQIPolyMeshTriangleIterator*& iterator) const = 0;
  // A new accessor (one reference, the caller's).
  virtual HRESULT GetVertexPositionAccessor(VOQIPolyMeshVertexPositionAccessor*& accessor) const = 0;
  // False for a number out of range.
  virtual bool IsTriangleActive(int t) const = 0;
  virtual HRESULT SetTriangleActive(int t, bool active) = 0;
  // The box of the vertices used by triangles; empty for a mesh without triangles.
  virtual VOQMathBox GetBox() const = 0;
  // A stamp of the mesh's state: it takes a new value at every edit (vertices, triangles,
  // active flags), and no two meshes of the process ever share a value, so that an operator
  // that keeps structures built on a mesh knows when to build them again.
  virtual std::uint64_t GetRevision() const = 0;
};
