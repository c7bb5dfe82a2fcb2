#pragma once
// A vector of a plane (x, y).
class VOQMathVector2D {
 public:
  constexpr VOQMathVector2D() = default;
  constexpr VOQMathVector2D(double x, double y) : x_(x), y_(y) {}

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

  double Norm() const;
  constexpr double SquareNorm() const { return x_ * x_ + y_ * y_; }
  constexpr double Dot(const VOQMathVector2D& o) const { return x_ * o.x_ + y_ * o.y_; }
  // The z component of the 3-D cross product: positive when `o` turns counter-clockwise from this.
  constexpr double Cross(const VOQMathVector2D& o) const { return x_ * o.y_ - y_ * o.x_; }
  // The signed angle from this vector to `o`, in radians in (-pi, pi], counter-clockwise
  // positive; 0 when either vector is null.
  double GetAngleTo(const VOQMathVector2D& o) const;

  constexpr VOQMathVector2D operator+(const VOQMathVector2D& o) const { return {x_ + o.x_, y_ + o.y_}; }
  constexpr VOQMathVector2D operator-(const VOQMathVector2D& o) const { return {x_ - o.x_, y_ - o.y_}; }
  constexpr VOQMathVector2D operator*(double s) const { return {x_ * s, y_ * s}; }
  friend constexpr bool operator==(const VOQMathVector2D&, const VOQMathVector2D&) = default;

 private:
  double x_ = 0.0, y_ = 0.0;
};
