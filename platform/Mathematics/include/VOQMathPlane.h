#pragma once
// A plane of the model space: an origin and a unit normal. A plane made with a null or
// non-finite normal keeps the normal (0, 0, 1): the horizontal plane through the origin.
#include "VOQMathPoint.h"
#include "VOQMathVector.h"

class VOQMathPlane {
 public:
  VOQMathPlane() : normal_(0.0, 0.0, 1.0) {}
  VOQMathPlane(const VOQMathPoint& origin, const VOQMathVector& normal);
  // The plane through three points, normal (b - a) x (c - a). When the points are aligned
  // IsValid() answers false and the plane is the horizontal one through `a`.
  VOQMathPlane(const VOQMathPoint& a, const VOQMathPoint& b, const VOQMathPoint& c);

  const VOQMathPoint& GetOrigin() const { return origin_; }
  const VOQMathVector& GetNormal() const { return normal_; }
  // False when the plane was given a degenerate normal (and fell back to the horizontal).
  bool IsValid() const { return valid_; }

  // Signed distance: positive on the side the normal points to.
  double Distance(const VOQMathPoint& p) const { return (p - origin_).Dot(normal_); }
  VOQMathPoint Project(const VOQMathPoint& p) const { return p - normal_ * Distance(p); }

 private:
  void SetNormal(const VOQMathVector& n);
  VOQMathPoint origin_;
  VOQMathVector normal_;
  bool valid_ = true;
};
