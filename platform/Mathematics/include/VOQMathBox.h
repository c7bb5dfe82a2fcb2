#pragma once
// An axis-aligned box of the model space, millimetres. A new box is empty (every low limit
// above its high limit); adding points or boxes widens it. A box is empty as long as a low
// limit is above its high limit, or a limit is NaN.
#include "VOQMathPoint.h"

class VOQMathBox {
 public:
  VOQMathBox();
  VOQMathBox(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
  VOQMathBox(const VOQMathPoint& low, const VOQMathPoint& high);

  void SetLimits(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
  void GetLimits(double& xmin, double& xmax, double& ymin, double& ymax, double& zmin, double& zmax) const;
  VOQMathPoint GetLow() const { return {xmin_, ymin_, zmin_}; }
  VOQMathPoint GetHigh() const { return {xmax_, ymax_, zmax_}; }
  void GetLow(VOQMathPoint& low) const { low = GetLow(); }
  void GetHigh(VOQMathPoint& high) const { high = GetHigh(); }
  // Sets the limits to the coordinates of two corners, low then high, as given: a low
  // coordinate above its high one makes the box empty.
  void SetExtremities(const VOQMathPoint& low, const VOQMathPoint& high);
  // The middle of the limits, coordinate by coordinate (also for an empty box: (0, 0, 0) for
  // one never widened).
  void GetBoxCenter(VOQMathPoint& centre) const;

  bool IsEmpty() const;
  void SetToEmpty();
  // Widens the box to hold the point (or box). Points with a coordinate that is not finite
  // and empty boxes are ignored.
  void AddInside(const VOQMathPoint& p);
  void AddInside(const VOQMathBox& b);
  // True when the point lies in the box widened by `tolerance` on every side. Empty: false.
  bool IsContaining(const VOQMathPoint& p, double tolerance = 0.0) const;
  // True when the two boxes, each widened by `tolerance`, share a point. Either empty: false.
  bool IsIntersecting(const VOQMathBox& b, double tolerance = 0.0) const;
  // Widens every side by `d` (shrinks for a negative d). An empty box stays empty.
  void Enlarge(double d);

  friend bool operator==(const VOQMathBox&, const VOQMathBox&) = default;

 private:
  double xmin_, xmax_, ymin_, ymax_, zmin_, zmax_;
};
