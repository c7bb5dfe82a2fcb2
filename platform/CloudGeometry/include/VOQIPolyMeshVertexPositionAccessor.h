#pragma once
// Reads vertex positions of a mesh. Counted; it holds a reference on its mesh.
#include "VOQMathPoint.h"
#include "VOQPolyRefCounted.h"

class VOQIPolyMeshVertexPositionAccessor : public VOQPolyRefCounted {
 public:
  // E_INVALIDARG (p untouched) for a vertex number outside the mesh.
  virtual HRESULT GetPosition(int vertex, VOQMathPoint& p) const = 0;
};
