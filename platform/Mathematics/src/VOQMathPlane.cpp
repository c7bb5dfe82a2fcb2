/*
 * Builds a plane from an origin and a normal scaled to unit length.
 */
#include "VOQMathPlane.h"

VOQMathPlane::VOQMathPlane(const VOQMathPoint& origin, const VOQMathVector& normal) : origin_(origin) {
  SetNormal(normal);
}

VOQMathPlane::VOQMathPlane(const VOQMathPoint& a, const VOQMathPoint& b, const VOQMathPoint& c) : origin_(a) {
  // Collinear or coincident points give a null product, for which SetNormal falls back to +z and
  // clears valid_.
  SetNormal((b - a).Cross(c - a));
}

void VOQMathPlane::SetNormal(const VOQMathVector& n) {
  normal_ = n;
  if (FAILED(normal_.Normalize())) {
    normal_ = VOQMathVector(0.0, 0.0, 1.0);
    valid_ = false;
  }
}
