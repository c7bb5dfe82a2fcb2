/*
 * Projects a point onto a line, giving its parameter in multiples of the direction vector.
 */
#include "VOQMathLine.h"

double VOQMathLine::GetParam(const VOQMathPoint& p) const {
  const double n2 = direction_.SquareNorm();
  // A null or NaN direction answers 0, the origin's parameter.
  if (!(n2 > 0.0)) return 0.0;
  return (p - origin_).Dot(direction_) / n2;
}
