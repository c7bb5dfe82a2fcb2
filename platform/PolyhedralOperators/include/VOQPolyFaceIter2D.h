#pragma once
// The faces of a plane polygon, in its order: option 0, the bounded faces of the operator's
// result (every face the polygon holds); any other option gives none. The polygon must
// outlive the iterator and not change while it is used.
//   for (VOQPolyFaceIter2D it(&polygon, 0); !it.IsEnd(); it.Next()) use(it.Get());
#include "VOQPolyPolygon2D.h"

class VOQPolyFaceIter2D {
 public:
  VOQPolyFaceIter2D(const VOQPolyPolygon2D* polygon, int option)
      : polygon_(option == 0 ? polygon : nullptr) {}
  void Reset() { i_ = 1; }
  bool IsEnd() const { return !polygon_ || i_ > polygon_->GetNbFaces(); }
  void Next() { ++i_; }
  // The current face; null at the end.
  const VOQPolyFace2D* Get() const { return IsEnd() ? nullptr : polygon_->GetFace(i_); }

 private:
  const VOQPolyPolygon2D* polygon_;
  int i_ = 1;
};
