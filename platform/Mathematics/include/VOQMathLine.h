#pragma once
// An infinite line of the model space: an origin and a direction (not necessarily unit;
// a null direction makes a degenerate line, which the queries below treat as the origin).
#include "VOQMathPoint.h"
#include "VOQMathVector.h"

class VOQMathLine {
 public:
  VOQMathLine() : direction_(1.0, 0.0, 0.0) {}
  VOQMathLine(const VOQMathPoint& origin, const VOQMathVector& direction)
      : origin_(origin), direction_(direction) {}
  // The line through two points, directed from `a` to `b`.
  VOQMathLine(const VOQMathPoint& a, const VOQMathPoint& b) : origin_(a), direction_(b - a) {}

  const VOQMathPoint& GetOrigin() const { return origin_; }
  const VOQMathVector& GetDirection() const { return direction_; }
  void SetOrigin(const VOQMathPoint& o) { origin_ = o; }
  void SetDirection(const VOQMathVector& d) { direction_ = d; }

  // The point origin + t * direction.
  VOQMathPoint Eval(double t) const { return origin_ + direction_ * t; }
  // The parameter t of the orthogonal projection of `p` (0 for a degenerate line).
  double GetParam(const VOQMathPoint& p) const;
  VOQMathPoint Project(const VOQMathPoint& p) const { return Eval(GetParam(p)); }
  double DistanceTo(const VOQMathPoint& p) const { return p.DistanceTo(Project(p)); }

 private:
  VOQMathPoint origin_;
  VOQMathVector direction_;
};
