/*
 * Holds a reference on the mesh for its own lifetime, so the mesh outlasts it.
 */
#include "VOQCldPolyMeshVertexPositionAccessor.h"

VOQCldPolyMeshVertexPositionAccessor::VOQCldPolyMeshVertexPositionAccessor(const VOQIPolyMesh* mesh)
    : mesh_(const_cast<VOQIPolyMesh*>(mesh)) {
  mesh_->AddRef();
}

VOQCldPolyMeshVertexPositionAccessor::~VOQCldPolyMeshVertexPositionAccessor() { mesh_->Release(); }
