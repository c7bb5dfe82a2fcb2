/*
 * Keeps an axis-aligned rectangle of the plane as minimum and maximum limits and grows it around
 * points and other rectangles. Inverted limits on either axis mean empty, and SetToEmpty inverts
 * them as far as possible so that the first finite point sets all four. The merge and the
 * tolerance tests check for emptiness before using the limits.
 */
#include "VOQMathBox2D.h"

#include <algorithm>
#include <cmath>

#include "VOQMathConstants.h"

VOQMathBox2D::VOQMathBox2D() { SetToEmpty(); }

VOQMathBox2D::VOQMathBox2D(double xmin, double xmax, double ymin, double ymax)
    : xmin_(xmin), xmax_(xmax), ymin_(ymin), ymax_(ymax) {}

void VOQMathBox2D::SetLimits(double xmin, double xmax, double ymin, double ymax) {
  *this = VOQMathBox2D(xmin, xmax, ymin, ymax);
}

void VOQMathBox2D::GetLimits(double& xmin, double& xmax, double& ymin, double& ymax) const {
  xmin = xmin_;
  xmax = xmax_;
  ymin = ymin_;
  ymax = ymax_;
}

// The negated comparisons also make a box with a NaN limit empty.
bool VOQMathBox2D::IsEmpty() const { return !(xmin_ <= xmax_) || !(ymin_ <= ymax_); }

void VOQMathBox2D::SetToEmpty() {
  xmin_ = ymin_ = VOQdoubleMax;
  xmax_ = ymax_ = -VOQdoubleMax;
}

void VOQMathBox2D::AddInside(const VOQMathPoint2D& p) {
  if (!std::isfinite(p.GetX()) || !std::isfinite(p.GetY())) return;
  xmin_ = std::min(xmin_, p.GetX());
  xmax_ = std::max(xmax_, p.GetX());
  ymin_ = std::min(ymin_, p.GetY());
  ymax_ = std::max(ymax_, p.GetY());
}

void VOQMathBox2D::AddInside(const VOQMathBox2D& b) {
  if (b.IsEmpty()) return;
  // The limits of an empty box mean nothing and must not enter the minimum and maximum below.
  if (IsEmpty()) {
    *this = b;
    return;
  }
  xmin_ = std::min(xmin_, b.xmin_);
  xmax_ = std::max(xmax_, b.xmax_);
  ymin_ = std::min(ymin_, b.ymin_);
  ymax_ = std::max(ymax_, b.ymax_);
}

bool VOQMathBox2D::IsContaining(const VOQMathPoint2D& p, double t) const {
  if (IsEmpty()) return false;
  return p.GetX() >= xmin_ - t && p.GetX() <= xmax_ + t && p.GetY() >= ymin_ - t && p.GetY() <= ymax_ + t;
}

bool VOQMathBox2D::IsIntersecting(const VOQMathBox2D& b, double t) const {
  if (IsEmpty() || b.IsEmpty()) return false;
  // Bounds are inclusive, so boxes that share just an edge or a corner intersect at t = 0.
  return xmin_ - t <= b.xmax_ + t && b.xmin_ - t <= xmax_ + t && ymin_ - t <= b.ymax_ + t && b.ymin_ - t <= ymax_ + t;
}
