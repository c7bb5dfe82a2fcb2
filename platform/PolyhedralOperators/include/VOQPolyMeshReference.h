#pragma once
// A counted reference on a mesh that an operator holds for its life: taken at construction,
// released at destruction. The mesh may be null.
#include "VOQIPolyMesh.h"

class VOQPolyMeshReference {
 public:
  explicit VOQPolyMeshReference(const VOQIPolyMesh* mesh) : mesh_(const_cast<VOQIPolyMesh*>(mesh)) {
    if (mesh_) mesh_->AddRef();
  }
  ~VOQPolyMeshReference() {
    if (mesh_) mesh_->Release();
  }
  VOQPolyMeshReference(const VOQPolyMeshReference&) = delete;
  VOQPolyMeshReference& operator=(const VOQPolyMeshReference&) = delete;

  VOQIPolyMesh* Get() const { return mesh_; }
  VOQIPolyMesh* operator->() const { return mesh_; }
  const VOQIPolyMesh& operator*() const { return *mesh_; }
  // The mesh with one more reference, the caller's.
  VOQIPolyMesh* GetNewReference() const {
    if (mesh_) mesh_->AddRef();
    return mesh_;
  }

 private:
  VOQIPolyMesh* mesh_;
};
