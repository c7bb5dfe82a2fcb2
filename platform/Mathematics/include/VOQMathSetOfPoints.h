#pragma once
// An ordered set of points of the model space (millimetres), numbered from 1, as the
// catchment operators take a polyline and answer its points draped on a terrain.
#include <vector>

#include "VOQMathPoint.h"
#include "VOQTypes.h"

class VOQMathSetOfPoints {
 public:
  VOQMathSetOfPoints() = default;
  // `count` points at the origin (none for count <= 0).
  explicit VOQMathSetOfPoints(int count) : points_(count > 0 ? static_cast<std::size_t>(count) : 0) {}

  int GetNbPoints() const { return static_cast<int>(points_.size()); }
  // Point i, 1 to GetNbPoints(); E_INVALIDARG (nothing read or written) outside.
  HRESULT GetPoint(int i, VOQMathPoint& p) const;
  HRESULT SetPoint(int i, const VOQMathPoint& p);
  // Appends a point; answers its number.
  int AddPoint(const VOQMathPoint& p) {
    points_.push_back(p);
    return GetNbPoints();
  }
  void RemoveAll() { points_.clear(); }
  const std::vector<VOQMathPoint>& GetPoints() const { return points_; }
  friend bool operator==(const VOQMathSetOfPoints&, const VOQMathSetOfPoints&) = default;

 private:
  std::vector<VOQMathPoint> points_;
};
