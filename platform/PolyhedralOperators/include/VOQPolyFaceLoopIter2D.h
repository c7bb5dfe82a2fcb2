#pragma once
// The loops of a face, the outer one first, then the holes (VOQPolyFace2D); none for null.
//   for (VOQPolyFaceLoopIter2D it(face); !it.IsEnd(); it.Next()) use(it.Get());
#include "VOQPolyFace2D.h"

class VOQPolyFaceLoopIter2D {
 public:
  explicit VOQPolyFaceLoopIter2D(const VOQPolyFace2D* face) : face_(face) {}
  void Reset() { i_ = 0; }
  bool IsEnd() const { return !face_ || i_ >= face_->loops_.size(); }
  void Next() { ++i_; }
  // The current loop; null at the end.
  const VOQPolyLoop2D* Get() const { return IsEnd() ? nullptr : face_->loops_[i_]; }

 private:
  const VOQPolyFace2D* face_;
  std::size_t i_ = 0;
};
