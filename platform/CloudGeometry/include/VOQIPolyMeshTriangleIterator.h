#pragma once
// Walks the triangles of a mesh in ascending triangle number. Counted; it holds a reference
// on its mesh. Begin goes to the first triangle; IsAtEnd is true past the last one.
#include "VOQPolyRefCounted.h"

class VOQIPolyMeshTriangleIterator : public VOQPolyRefCounted {
 public:
  virtual void Begin() = 0;
  virtual bool IsAtEnd() const = 0;
  virtual void Next() = 0;
  // The current triangle's number; 0 at the end.
  virtual int GetTriangle() const = 0;
};
