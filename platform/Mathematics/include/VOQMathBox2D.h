#pragma once
// An axis-aligned rectangle of a plane, millimetres. A new box is empty; adding points
// widens it.
#include "VOQMathPoint2D.h"

class VOQMathBox2D {
 public:
  VOQMathBox2D();
  VOQMathBox2D(double xmin, double xmax, double ymin, double ymax);

  void SetLimits(double xmin, double xmax, double ymin, double ymax);
  void GetLimits(double& xmin, double& xmax, double& ymin, double& ymax) const;
  VOQMathPoint2D GetLow() const { return {xmin_, ymin_}; }
  VOQMathPoint2D GetHigh() const { return {xmax_, ymax_}; }

  bool IsEmpty() const;
  void SetToEmpty();
  // Points with a coordinate that is not finite and empty boxes are ignored.
  void AddInside(const VOQMathPoint2D& p);
  void AddInside(const VOQMathBox2D& b);
  bool IsContaining(const VOQMathPoint2D& p, double tolerance = 0.0) const;
  bool IsIntersecting(const VOQMathBox2D& b, double tolerance = 0.0) const;

  friend bool operator==(const VOQMathBox2D&, const VOQMathBox2D&) = default;

 private:
  double xmin_, xmax_, ymin_, ymax_;
};
