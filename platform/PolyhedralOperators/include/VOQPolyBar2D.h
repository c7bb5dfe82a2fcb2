#pragma once
// A bar (a straight segment) of a plane polygon (VOQPolyPolygon2D), owned by its polygon.
// An input bar joins two vertices given to the operator, in the direction it was given
// (orientation 1: start to end as given, -1: reversed). A result bar is an edge of the
// arrangement that the operator computed: it runs from its lexicographically smaller end
// (x, then y) to the other, and its sources are the input bars it is a piece of (several
// when input bars overlap), in ascending number. Numbers count from 1, input and result bars
// apart, in the order made.
#include <vector>

#include "VOQPolyVertex2D.h"

class VOQPolyBar2D {
 public:
  const VOQPolyVertex2D* GetStart() const { return start_; }
  const VOQPolyVertex2D* GetEnd() const { return end_; }
  int GetNumber() const { return number_; }
  bool IsResult() const { return result_; }
  int GetNbSources() const { return static_cast<int>(sources_.size()); }
  // Source i, 1 to GetNbSources(); null outside.
  const VOQPolyBar2D* GetSource(int i) const {
    return i < 1 || i > GetNbSources() ? nullptr : sources_[static_cast<std::size_t>(i - 1)];
  }

 private:
  friend class VOQPolyPolygon2D;
  VOQPolyBar2D(const VOQPolyVertex2D* start, const VOQPolyVertex2D* end, int number, bool result)
      : start_(start), end_(end), number_(number), result_(result) {}
  const VOQPolyVertex2D* start_;
  const VOQPolyVertex2D* end_;
  int number_;
  bool result_;
  std::vector<const VOQPolyBar2D*> sources_;
};
