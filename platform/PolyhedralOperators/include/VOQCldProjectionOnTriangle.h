#pragma once
// VOQCldProjectionOnTriangle: the point of a triangle nearest to a point of space.
//
// Constructed on the triangle's three corner positions P0, P1, P2 (copied).
// Project(p, projected, weights, location, index) -> true when the triangle is not
// degenerate; then:
//   - projected = the point of the triangle (its inside and its edges) nearest to p;
//   - weights = (w0, w1, w2), each in [0, 1], summing to 1: projected = w0 P0 + w1 P1 + w2 P2;
//   - location and index: Inside (index -1) when no weight is 0; OnEdge and index k when the
//     point lies on edge k, from corner k to corner (k + 1) mod 3 (weight (k + 2) mod 3 is 0);
//     AtVertex and index k when it is corner k (weight k is 1).
// False, outputs untouched, for a degenerate triangle: twice its area at most 1e-12 times the
// square of its longest edge (its corners on one line to the rounding), or a point not finite.
// Cost: O(1) (the closest-point regions of Ericson, "Real-Time Collision Detection", 5.1.5).
#include "VOQMathPoint.h"

class VOQCldProjectionOnTriangle {
 public:
  enum Location : int { Inside = 0, OnEdge = 1, AtVertex = 2 };

  VOQCldProjectionOnTriangle(const VOQMathPoint& p0, const VOQMathPoint& p1, const VOQMathPoint& p2);
  bool Project(const VOQMathPoint& point, VOQMathPoint& projected, double weights[3], int& location,
               int& index) const;
  bool IsDegenerate() const { return degenerate_; }

 private:
  VOQMathPoint p_[3];
  bool degenerate_;
};
