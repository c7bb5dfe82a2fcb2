#pragma once
// The vertex-position accessor of a mesh.
#include "VOQIPolyMesh.h"
#include "VOQIPolyMeshVertexPositionAccessor.h"

class VOQCldPolyMeshVertexPositionAccessor : public VOQIPolyMeshVertexPositionAccessor {
 public:
  // Holds a reference on the mesh until the accessor goes.
  explicit VOQCldPolyMeshVertexPositionAccessor(const VOQIPolyMesh* mesh);
  HRESULT GetPosition(int vertex, VOQMathPoint& p) const override { return mesh_->GetVertexPosition(vertex, p); }

 private:
  ~VOQCldPolyMeshVertexPositionAccessor() override;
  VOQIPolyMesh* mesh_;
};
