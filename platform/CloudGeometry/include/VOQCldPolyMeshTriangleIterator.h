#pragma once
// The triangle iterator of a VOQCldPolyMesh: ascending triangle numbers, every triangle.
#include "VOQIPolyMesh.h"
#include "VOQIPolyMeshTriangleIterator.h"

class VOQCldPolyMeshTriangleIterator : public VOQIPolyMeshTriangleIterator {
 public:
  // Holds a reference on the mesh until the iterator goes.
  explicit VOQCldPolyMeshTriangleIterator(const VOQIPolyMesh* mesh);
  void Begin() override { current_ = 1; }
  bool IsAtEnd() const override { return current_ > mesh_->GetNbTriangles(); }
  void Next() override {
    if (!IsAtEnd()) ++current_;
  }
  int GetTriangle() const override { return IsAtEnd() ? 0 : current_; }

 private:
  ~VOQCldPolyMeshTriangleIterator() override;
  VOQIPolyMesh* mesh_;
  int current_ = 1;
};
