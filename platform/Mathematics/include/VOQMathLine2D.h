#pragma once
// An infinite line of a plane: an origin and a direction (not necessarily unit). Made
// through two points, its parameters 0 and 1 are the two points, so that the segment between
// them is the parameter range [0, 1].
#include "VOQMathPoint2D.h"
#include "VOQMathVector2D.h"
#include "VOQTypes.h"

class VOQMathLine2D {
 public:
  VOQMathLine2D() : direction_(1.0, 0.0) {}
  VOQMathLine2D(const VOQMathPoint2D& origin, const VOQMathVector2D& direction)
      : origin_(origin), direction_(direction) {}
  // The line through two points, directed from `a` to `b`.
  VOQMathLine2D(const VOQMathPoint2D& a, const VOQMathPoint2D& b) : origin_(a), direction_(b - a) {}

  const VOQMathPoint2D& GetOrigin() const { return origin_; }
  const VOQMathVector2D& GetDirection() const { return direction_; }

  // The point origin + t * direction.
  VOQMathPoint2D Eval(double t) const { return origin_ + direction_ * t; }

  // The crossing of this line with `other`: t on this line and u on the other, so that
  // Eval(t) == other.Eval(u) (up to rounding). S_OK; E_FAIL, t and u untouched, when the
  // lines are parallel (the cross product of the directions is at most 1e-12 of the product
  // of their lengths, a null direction included) or a value is not finite. O(1).
  HRESULT Intersect(const VOQMathLine2D& other, double& t, double& u) const;

 private:
  VOQMathPoint2D origin_;
  VOQMathVector2D direction_;
};
