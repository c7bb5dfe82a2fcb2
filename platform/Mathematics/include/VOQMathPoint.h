/*
 * Holds three coordinates by value and keeps positions apart from displacements through its
 * operators. Subtracting two points gives a vector, while adding or subtracting a vector gives
 * another point; there is no operator to add two points. SquareDistanceTo() builds on the same
 * difference and takes the squared length of the resulting vector.
 */
#pragma once
// A point of the model space (x, y, z), in millimetres.
#include "VOQMathVector.h"

class VOQMathPoint {
 public:
  constexpr VOQMathPoint() = default;
  constexpr VOQMathPoint(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  // Reads three values, so the pointer must be non-null and address at least three doubles.
  explicit VOQMathPoint(const double xyz[3]) : x_(xyz[0]), y_(xyz[1]), z_(xyz[2]) {}

  void SetCoord(double x, double y, double z) {
    x_ = x;
    y_ = y;
    z_ = z;
  }
  void SetCoord(const double xyz[3]) { SetCoord(xyz[0], xyz[1], xyz[2]); }
  void GetCoord(double& x, double& y, double& z) const {
    x = x_;
    y = y_;
    z = z_;
  }
  void GetCoord(double xyz[3]) const {
    xyz[0] = x_;
    xyz[1] = y_;
    xyz[2] = z_;
  }
  constexpr double GetX() const { return x_; }
  constexpr double GetY() const { return y_; }
  constexpr double GetZ() const { return z_; }
  void SetX(double x) { x_ = x; }
  void SetY(double y) { y_ = y; }
  void SetZ(double z) { z_ = z; }

  double DistanceTo(const VOQMathPoint& o) const;
  // Avoids the square root, so compare it with a squared limit: (0, 0, 0) and (3, 4, 0) give 25,
  // to test against 5 * 5.
  constexpr double SquareDistanceTo(const VOQMathPoint& o) const { return (*this - o).SquareNorm(); }
  bool IsFinite() const;

  constexpr VOQMathVector operator-(const VOQMathPoint& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_}; }
  constexpr VOQMathPoint operator+(const VOQMathVector& v) const {
    return {x_ + v.GetX(), y_ + v.GetY(), z_ + v.GetZ()};
  }
  constexpr VOQMathPoint operator-(const VOQMathVector& v) const {
    return {x_ - v.GetX(), y_ - v.GetY(), z_ - v.GetZ()};
  }
  // Exact comparison of the three coordinates.
  friend constexpr bool operator==(const VOQMathPoint&, const VOQMathPoint&) = default;

 private:
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};
