/*
 * Finds the point of a triangle closest to a given point. The constructor settles once whether the
 * triangle is usable, and Project refuses a degenerate one before writing any output. Project
 * picks the corner, edge or interior holding the closest point, expresses it as three weights, and
 * reads location and position from those weights.
 */
#include "VOQCldProjectionOnTriangle.h"

#include <algorithm>
#include <cmath>

VOQCldProjectionOnTriangle::VOQCldProjectionOnTriangle(const VOQMathPoint& p0, const VOQMathPoint& p1,
                                                       const VOQMathPoint& p2)
    : p_{p0, p1, p2} {
  const VOQMathVector n = (p1 - p0).Cross(p2 - p0);
  const double longest2 = std::max({(p1 - p0).SquareNorm(), (p2 - p1).SquareNorm(), (p0 - p2).SquareNorm()});
  // The cross product's length is twice the area; against the longest side squared the limit is
  // independent of scale. The negated comparison also catches NaN.
  degenerate_ = !(n.Norm() > 1e-12 * longest2) || !p0.IsFinite() || !p1.IsFinite() || !p2.IsFinite();
}

bool VOQCldProjectionOnTriangle::Project(const VOQMathPoint& point, VOQMathPoint& projected, double weights[3],
                                         int& location, int& index) const {
  if (degenerate_ || !point.IsFinite() || !weights) return false;
  const VOQMathPoint &a = p_[0], &b = p_[1], &c = p_[2];
  const VOQMathVector ab = b - a, ac = c - a, ap = point - a;
  double w[3];
  const double d1 = ab.Dot(ap), d2 = ac.Dot(ap);
  const VOQMathVector bp = point - b;
  const double d3 = ab.Dot(bp), d4 = ac.Dot(bp);
  const VOQMathVector cp = point - c;
  const double d5 = ab.Dot(cp), d6 = ac.Dot(cp);
  const double vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
  if (d1 <= 0.0 && d2 <= 0.0) {
    w[0] = 1.0, w[1] = 0.0, w[2] = 0.0;
  } else if (d3 >= 0.0 && d4 <= d3) {
    w[0] = 0.0, w[1] = 1.0, w[2] = 0.0;
  } else if (vc <= 0.0 && d1 >= 0.0 && d3 <= 0.0) {
    // For a=(0,0,0), b=(2,0,0), c=(0,2,0) and point (1,-1,3), d1=2 and d3=-2 give v=0.5, so the
    // projection is (1,0,0) on edge 0.
    const double v = d1 / (d1 - d3);
    w[0] = 1.0 - v, w[1] = v, w[2] = 0.0;
  } else if (d6 >= 0.0 && d5 <= d6) {
    w[0] = 0.0, w[1] = 0.0, w[2] = 1.0;
  } else if (vb <= 0.0 && d2 >= 0.0 && d6 <= 0.0) {
    const double v = d2 / (d2 - d6);
    w[0] = 1.0 - v, w[1] = 0.0, w[2] = v;
  } else if (va <= 0.0 && (d4 - d3) >= 0.0 && (d5 - d6) >= 0.0) {
    const double v = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    w[0] = 0.0, w[1] = 1.0 - v, w[2] = v;
  } else {
    const double denom = 1.0 / (va + vb + vc);
    w[1] = vb * denom;
    w[2] = vc * denom;
    w[0] = 1.0 - w[1] - w[2];
  }
  int zeros = 0, one = -1, zero = -1;
  for (int k = 0; k < 3; ++k) {
    if (w[k] == 0.0) {
      ++zeros;
      zero = k;
    }
    if (w[k] == 1.0) one = k;
  }
  // Tested before the zeros, because 1 - v can round to 1 while v itself is still a tiny nonzero
  // number.
  if (one >= 0) {
    location = AtVertex;
    index = one;
  } else if (zeros == 1) {
    location = OnEdge;
    // Edge k runs from corner k to the next one, so a zero weight at corner 2 means edge 0.
    index = (zero + 1) % 3;
  } else {
    location = Inside;
    index = -1;
  }
  for (int k = 0; k < 3; ++k) weights[k] = w[k];
  projected = VOQMathPoint(w[0] * a.GetX() + w[1] * b.GetX() + w[2] * c.GetX(),
                           w[0] * a.GetY() + w[1] * b.GetY() + w[2] * c.GetY(),
                           w[0] * a.GetZ() + w[1] * b.GetZ() + w[2] * c.GetZ());
  if (location == AtVertex) projected = p_[index];
  return true;
}
