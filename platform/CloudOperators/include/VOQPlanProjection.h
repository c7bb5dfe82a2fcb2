#pragma once

#include <array>
#include <cmath>
#include <stdexcept>

// Projection of 3-D points onto the plane normal to a direction: plan coordinates (u, v) and
// the height w along the unit direction, with (u, v, w) a right-handed orthonormal frame.
// A direction along the z axis (either way) gives u = x and v = y exactly (no rounding), so
// vertical projections keep the coordinates the user typed; w is then +z or -z.
//
// Errors (std::invalid_argument): a zero or non-finite direction.
class VOQPlanProjection {
 public:
  using Point = std::array<double, 3>;
  using Point2 = std::array<double, 2>;

  explicit VOQPlanProjection(const Point& direction = {0.0, 0.0, 1.0}) {
    const double len = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                 direction[2] * direction[2]);
    if (!std::isfinite(len) || len == 0.0)
      throw std::invalid_argument("projection direction must be a finite non-zero vector");
    w_ = {direction[0] / len, direction[1] / len, direction[2] / len};
    if (direction[0] == 0.0 && direction[1] == 0.0) {
      // Looking down or up the z axis: keep x and y as they are; the frame stays right-handed
      // by turning v over when looking up.
      w_ = {0.0, 0.0, direction[2] > 0.0 ? 1.0 : -1.0};
      u_ = {1.0, 0.0, 0.0};
      v_ = {0.0, direction[2] > 0.0 ? 1.0 : -1.0, 0.0};
      return;
    }
    // u: the world axis least aligned with w, made orthogonal to w; v = w x u.
    const double ax = std::fabs(w_[0]), ay = std::fabs(w_[1]), az = std::fabs(w_[2]);
    Point a = ax <= ay && ax <= az ? Point{1, 0, 0} : (ay <= az ? Point{0, 1, 0} : Point{0, 0, 1});
    const double d = a[0] * w_[0] + a[1] * w_[1] + a[2] * w_[2];
    Point u{a[0] - d * w_[0], a[1] - d * w_[1], a[2] - d * w_[2]};
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    u_ = {u[0] / ul, u[1] / ul, u[2] / ul};
    v_ = {w_[1] * u_[2] - w_[2] * u_[1], w_[2] * u_[0] - w_[0] * u_[2], w_[0] * u_[1] - w_[1] * u_[0]};
  }

  Point2 plan(const Point& p) const { return {dot(u_, p), dot(v_, p)}; }
  double height(const Point& p) const { return dot(w_, p); }
  const Point& direction() const { return w_; }  // unit vector

 private:
  static double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

  Point u_{}, v_{}, w_{};
};
