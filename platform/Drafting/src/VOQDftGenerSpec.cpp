/*
 * Keeps a view's clipping as none, a polygon or a circle. The setters check their input first and
 * then write the kind, the points and the radius together, so the three agree. A circle stores its
 * centre as the only point, and a polygon has radius 0.
 */
#include "VOQDftGenerSpec.h"

#include <cmath>

VOQImplementClass(VOQDftGenerSpec, TypeOfClass_Implementation, VOQIGenerSpec, "")

namespace {
bool Finite(const VOQMathPoint2D& p) { return std::isfinite(p.GetX()) && std::isfinite(p.GetY()); }
}  // namespace

VOQDftGenerSpec* VOQDftGenerSpec::Create() { return new VOQDftGenerSpec(); }

// Without clipping the outputs are not touched. Otherwise new copies of the points are appended to
// whatever the list already holds, and this object keeps no hold on them.
HRESULT VOQDftGenerSpec::GetClippingProfile(int& circle, VOQListPtrVOQMathPoint2D& points, double& radius) {
  if (clipping_ == Clipping::None) return E_FAIL;
  circle = clipping_ == Clipping::Circle ? 1 : 0;
  radius = radius_;
  for (const VOQMathPoint2D& p : points_) points.Append(new VOQMathPoint2D(p));
  return S_OK;
}

HRESULT VOQDftGenerSpec::SetClippingPolygon(const std::vector<VOQMathPoint2D>& polygon) {
  if (polygon.size() < 3) return E_INVALIDARG;
  for (const VOQMathPoint2D& p : polygon)
    if (!Finite(p)) return E_INVALIDARG;
  clipping_ = Clipping::Polygon;
  points_ = polygon;
  radius_ = 0.0;
  return S_OK;
}

HRESULT VOQDftGenerSpec::SetClippingCircle(const VOQMathPoint2D& centre, double radius) {
  if (!Finite(centre) || !std::isfinite(radius) || !(radius > 0.0)) return E_INVALIDARG;
  clipping_ = Clipping::Circle;
  points_ = {centre};
  radius_ = radius;
  return S_OK;
}

void VOQDftGenerSpec::RemoveClipping() {
  clipping_ = Clipping::None;
  points_.clear();
  radius_ = 0.0;
}
