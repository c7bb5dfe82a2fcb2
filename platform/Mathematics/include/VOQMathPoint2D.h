/*
 * Plane counterpart of the space point: the difference of two points is a vector, and a point plus
 * a vector is a point. SquareDistanceTo() is built on that difference.
 */
#pragma once
// A point of a plane (x, y), in millimetres.
#include "VOQMathVector2D.h"

class VOQMathPoint2D {
 public:
  constexpr VOQMathPoint2D() = default;
  constexpr VOQMathPoint2D(double x, double y) : x_(x), y_(y) {}

  void SetCoord(double x, double y) {
    x_ = x;
    y_ = y;
  }
  void GetCoord(double& x, double& y) const {
    x = x_;
    y = y_;
  }
  constexpr double GetX() const { return x_; }
  constexpr double GetY() const { return y_; }

  double DistanceTo(const VOQMathPoint2D& o) const;
  // In square millimetres: (0, 0) to (3, 4) gives 25.
  constexpr double SquareDistanceTo(const VOQMathPoint2D& o) const { return (*this - o).SquareNorm(); }

  constexpr VOQMathVector2D operator-(const VOQMathPoint2D& o) const { return {x_ - o.x_, y_ - o.y_}; }
  constexpr VOQMathPoint2D operator+(const VOQMathVector2D& v) const { return {x_ + v.GetX(), y_ + v.GetY()}; }
  // Exact, without tolerance: coordinates 0.1 + 0.2 and 0.3 differ, and a NaN coordinate makes a
  // point unequal even to itself.
  friend constexpr bool operator==(const VOQMathPoint2D&, const VOQMathPoint2D&) = default;

 private:
  double x_ = 0.0, y_ = 0.0;
};
