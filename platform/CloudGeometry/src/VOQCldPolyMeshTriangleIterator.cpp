/*
 * Holds a reference on the mesh from construction to destruction, keeping it alive meanwhile.
 */
#include "VOQCldPolyMeshTriangleIterator.h"

VOQCldPolyMeshTriangleIterator::VOQCldPolyMeshTriangleIterator(const VOQIPolyMesh* mesh)
    : mesh_(const_cast<VOQIPolyMesh*>(mesh)) {
  mesh_->AddRef();
}

VOQCldPolyMeshTriangleIterator::~VOQCldPolyMeshTriangleIterator() { mesh_->Release(); }
