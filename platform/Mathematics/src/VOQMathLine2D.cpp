#include "VOQMathLine2D.h"

#include <cmath>

HRESULT VOQMathLine2D::Intersect(const VOQMathLine2D& other, double& t, double& u) const {
  const VOQMathVector2D& d = direction_;
  const VOQMathVector2D& e = other.direction_;
  const double cross = d.Cross(e);
  const double scale = d.Norm() * e.Norm();
  if (!std::isfinite(cross) || !std::isfinite(scale) || !(std::fabs(cross) > 1e-12 * scale)) return E_FAIL;
  // origin + t d = other.origin + u e: cross both sides with e, then with d.
  const VOQMathVector2D w = other.origin_ - origin_;
  const double tt = w.Cross(e) / cross, uu = w.Cross(d) / cross;
  if (!std::isfinite(tt) || !std::isfinite(uu)) return E_FAIL;
  t = tt;
  u = uu;
  return S_OK;
}
