#include "VOQMathVector.h"

#include <algorithm>
#include <cmath>

double VOQMathVector::Norm() const { return std::hypot(x_, y_, z_); }

HRESULT VOQMathVector::Normalize() {
  const double n = Norm();
  if (!(n > 0.0) || !std::isfinite(n)) return E_FAIL;
  x_ /= n;
  y_ /= n;
  z_ /= n;
  return S_OK;
}

double VOQMathVector::GetAngleTo(const VOQMathVector& o) const {
  // atan2 of |u x v| and u.v keeps its precision for nearly parallel vectors, where acos does not.
  const double s = Cross(o).Norm();
  const double c = Dot(o);
  if (s == 0.0 && c == 0.0) return 0.0;
  return std::atan2(s, c);
}

bool VOQMathVector::IsFinite() const { return std::isfinite(x_) && std::isfinite(y_) && std::isfinite(z_); }
