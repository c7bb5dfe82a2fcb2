#pragma once
// A vector of the model space (x, y, z), in millimetres when it is a displacement.
#include "VOQTypes.h"

class VOQMathVector {
 public:
  constexpr VOQMathVector() = default;
  constexpr VOQMathVector(double x, double y, double z) : x_(x), y_(y), z_(z) {}
  explicit VOQMathVector(const double xyz[3]) : x_(xyz[0]), y_(xyz[1]), z_(xyz[2]) {}

  void SetCoord(double x, double y, double z) {
    x_ = x;
    y_ = y;
    z_ = z;
  }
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

  double Norm() const;
  constexpr double SquareNorm() const { return x_ * x_ + y_ * y_ + z_ * z_; }
  // Scales the vector to length 1. E_FAIL (vector unchanged) when its length is 0 or not finite.
  HRESULT Normalize();
  constexpr double Dot(const VOQMathVector& o) const { return x_ * o.x_ + y_ * o.y_ + z_ * o.z_; }
  constexpr VOQMathVector Cross(const VOQMathVector& o) const {
    return {y_ * o.z_ - z_ * o.y_, z_ * o.x_ - x_ * o.z_, x_ * o.y_ - y_ * o.x_};
  }
  // The angle to `o` in radians, 0 to pi; 0 when either vector is null.
  double GetAngleTo(const VOQMathVector& o) const;
  bool IsFinite() const;

  constexpr VOQMathVector operator+(const VOQMathVector& o) const { return {x_ + o.x_, y_ + o.y_, z_ + o.z_}; }
  constexpr VOQMathVector operator-(const VOQMathVector& o) const { return {x_ - o.x_, y_ - o.y_, z_ - o.z_}; }
  constexpr VOQMathVector operator-() const { return {-x_, -y_, -z_}; }
  constexpr VOQMathVector operator*(double s) const { return {x_ * s, y_ * s, z_ * s}; }
  friend constexpr VOQMathVector operator*(double s, const VOQMathVector& v) { return v * s; }
  friend constexpr bool operator==(const VOQMathVector&, const VOQMathVector&) = default;

 private:
  double x_ = 0.0, y_ = 0.0, z_ = 0.0;
};
