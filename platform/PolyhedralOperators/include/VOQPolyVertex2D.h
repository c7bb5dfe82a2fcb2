#pragma once
// A vertex of a plane polygon (VOQPolyPolygon2D): its point and its number there (from 1,
// in the order the polygon got its vertices: those given to the operator, then those of a
// result). Owned by its polygon.
#include "VOQMathPoint2D.h"

class VOQPolyVertex2D {
 public:
  const VOQMathPoint2D& GetPoint() const { return point_; }
  int GetNumber() const { return number_; }

 private:
  friend class VOQPolyPolygon2D;
  VOQPolyVertex2D(const VOQMathPoint2D& point, int number) : point_(point), number_(number) {}
  VOQMathPoint2D point_;
  int number_;
};
