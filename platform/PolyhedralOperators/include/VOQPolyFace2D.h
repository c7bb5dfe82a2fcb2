#pragma once
// A bounded face of a plane polygon (VOQPolyPolygon2D): its loops, the outer one first, then
// its holes in ascending order of the smallest value that the polygon's bar attribute layer
// gives their bars (0 for a bar without value), ties by their first bars' ways. Its number
// counts from 1 in the polygon's face order. Owned by its polygon.
#include <vector>

#include "VOQPolyLoop2D.h"

class VOQPolyFace2D {
 public:
  int GetNumber() const { return number_; }
  int GetNbLoops() const { return static_cast<int>(loops_.size()); }

 private:
  friend class VOQPolyPolygon2D;
  friend class VOQPolyFaceLoopIter2D;
  explicit VOQPolyFace2D(int number) : number_(number) {}
  int number_;
  std::vector<const VOQPolyLoop2D*> loops_;
};
