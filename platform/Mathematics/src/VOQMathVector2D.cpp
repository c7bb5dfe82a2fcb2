/*
 * Computes lengths with hypot, which avoids overflow in the squares, and signed angles with atan2.
 */
#include "VOQMathVector2D.h"

#include <cmath>

double VOQMathVector2D::Norm() const { return std::hypot(x_, y_); }

double VOQMathVector2D::GetAngleTo(const VOQMathVector2D& o) const {
  const double s = Cross(o);
  const double c = Dot(o);
  if (s == 0.0 && c == 0.0) return 0.0;
  return std::atan2(s, c);
}
