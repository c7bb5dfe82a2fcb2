/*
 * Keeps an axis-aligned box as a minimum and a maximum on x, y and z, and grows it around points
 * and other boxes. A box is empty as soon as one axis has its minimum above its maximum.
 * SetToEmpty picks extreme inverted limits, so the first finite point added replaces them all. The
 * merge, the tolerance tests and Enlarge ask IsEmpty first, because widening inverted limits could
 * make an empty box look occupied.
 */
#include "VOQMathBox.h"

#include <algorithm>
#include <cmath>

#include "VOQMathConstants.h"

VOQMathBox::VOQMathBox() { SetToEmpty(); }

// The limits are stored as given, neither sorted nor checked; a minimum above its maximum makes
// the box empty.
VOQMathBox::VOQMathBox(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
    : xmin_(xmin), xmax_(xmax), ymin_(ymin), ymax_(ymax), zmin_(zmin), zmax_(zmax) {}

VOQMathBox::VOQMathBox(const VOQMathPoint& low, const VOQMathPoint& high)
    : VOQMathBox(low.GetX(), high.GetX(), low.GetY(), high.GetY(), low.GetZ(), high.GetZ()) {}

void VOQMathBox::SetLimits(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  *this = VOQMathBox(xmin, xmax, ymin, ymax, zmin, zmax);
}

void VOQMathBox::SetExtremities(const VOQMathPoint& low, const VOQMathPoint& high) { *this = VOQMathBox(low, high); }

void VOQMathBox::GetBoxCenter(VOQMathPoint& centre) const {
  // Halves first, so that the limits of a box never widened (the largest doubles) do not
  // overflow.
  centre.SetCoord(0.5 * xmin_ + 0.5 * xmax_, 0.5 * ymin_ + 0.5 * ymax_, 0.5 * zmin_ + 0.5 * zmax_);
}

void VOQMathBox::GetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin,
                           double& zmax) const {
  xmin = xmin_;
  xmax = xmax_;
  ymin = ymin_;
  ymax = ymax_;
  zmin = zmin_;
  zmax = zmax_;
}

bool VOQMathBox::IsEmpty() const {
  // Written with negations so that a NaN limit makes the box empty.
  return !(xmin_ <= xmax_) || !(ymin_ <= ymax_) || !(zmin_ <= zmax_);
}

void VOQMathBox::SetToEmpty() {
  xmin_ = ymin_ = zmin_ = VOQdoubleMax;
  xmax_ = ymax_ = zmax_ = -VOQdoubleMax;
}

void VOQMathBox::AddInside(const VOQMathPoint& p) {
  // One non-finite coordinate discards the whole point, so a NaN or an infinity never reaches the
  // limits here.
  if (!p.IsFinite()) return;
  xmin_ = std::min(xmin_, p.GetX());
  xmax_ = std::max(xmax_, p.GetX());
  ymin_ = std::min(ymin_, p.GetY());
  ymax_ = std::max(ymax_, p.GetY());
  zmin_ = std::min(zmin_, p.GetZ());
  zmax_ = std::max(zmax_, p.GetZ());
}

void VOQMathBox::AddInside(const VOQMathBox& b) {
  if (b.IsEmpty()) return;
  // An empty box may hold limits such as xmin 5 and xmax 2, which would distort the merge, so `b`
  // is taken whole.
  if (IsEmpty()) {
    *this = b;
    return;
  }
  xmin_ = std::min(xmin_, b.xmin_);
  xmax_ = std::max(xmax_, b.xmax_);
  ymin_ = std::min(ymin_, b.ymin_);
  ymax_ = std::max(ymax_, b.ymax_);
  zmin_ = std::min(zmin_, b.zmin_);
  zmax_ = std::max(zmax_, b.zmax_);
}

bool VOQMathBox::IsContaining(const VOQMathPoint& p, double t) const {
  if (IsEmpty()) return false;
  return p.GetX() >= xmin_ - t && p.GetX() <= xmax_ + t && p.GetY() >= ymin_ - t && p.GetY() <= ymax_ + t &&
         p.GetZ() >= zmin_ - t && p.GetZ() <= zmax_ + t;
}

bool VOQMathBox::IsIntersecting(const VOQMathBox& b, double t) const {
  if (IsEmpty() || b.IsEmpty()) return false;
  // Both boxes are widened by t, so a gap of up to 2t still counts: [0, 1] and [1.5, 2] meet at t
  // = 0.25.
  return xmin_ - t <= b.xmax_ + t && b.xmin_ - t <= xmax_ + t && ymin_ - t <= b.ymax_ + t &&
         b.ymin_ - t <= ymax_ + t && zmin_ - t <= b.zmax_ + t && b.zmin_ - t <= zmax_ + t;
}

void VOQMathBox::Enlarge(double d) {
  // Without this test, limits [2, 1] enlarged by 1 would become the occupied [1, 2]. A negative d
  // shrinks the box and may empty it: [0, 1] by -1 gives [1, 0].
  if (IsEmpty()) return;
  xmin_ -= d;
  ymin_ -= d;
  zmin_ -= d;
  xmax_ += d;
  ymax_ += d;
  zmax_ += d;
}
