#pragma once
// A loop of a face of a plane polygon (VOQPolyPolygon2D): the result bars around one
// connected part of the face's boundary, in order, with the face on the left of the way the
// loop runs (so the outer loop runs counter-clockwise, a hole clockwise). A bar that only the
// face touches (an antenna) comes twice, once each way. The loop starts on its bar whose way
// (start x, start y, end x, end y, in the loop's direction) is lexicographically smallest.
// Owned by its polygon.
#include <utility>
#include <vector>

#include "VOQPolyBar2D.h"

class VOQPolyLoop2D {
 public:
  bool IsOuter() const { return outer_; }
  int GetNbBars() const { return static_cast<int>(bars_.size()); }

 private:
  friend class VOQPolyPolygon2D;
  friend class VOQPolyLoopBarIter2D;
  explicit VOQPolyLoop2D(bool outer) : outer_(outer) {}
  bool outer_;
  std::vector<std::pair<const VOQPolyBar2D*, bool>> bars_;  // (bar, run from its end to its start)
};
