#pragma once
// An ordered set of points of N coordinates each (N >= 1; 3 for model points, millimetres),
// numbered from 1. The coordinates are kept in one array, point after point.
#include <vector>

#include "VOQList.h"
#include "VOQTypes.h"

class VOQMathSetOfPointsND {
 public:
  // An empty set of points of `dimension` coordinates (values below 1 are taken as 1).
  explicit VOQMathSetOfPointsND(int dimension = 3);

  int GetDimension() const { return dimension_; }
  int GetNbPoints() const { return static_cast<int>(coords_.size()) / dimension_; }
  bool IsEmpty() const { return coords_.empty(); }

  // Appends a point of GetDimension() coordinates; answers its number.
  int AddPoint(const double* coords);
  // The coordinates of point i (1 to GetNbPoints()): E_INVALIDARG, nothing written, outside.
  HRESULT GetPoint(int i, double* coords) const;
  HRESULT SetPoint(int i, const double* coords);
  // The address of point i's coordinates, null outside; valid until the set changes.
  const double* GetCoords(int i) const;

  // Appends the points of `other` from its point `from` on (1 takes them all). E_INVALIDARG,
  // nothing appended, when the dimensions differ.
  HRESULT Append(const VOQMathSetOfPointsND& other, int from = 1);
  // Reverses the order of the points.
  void Reverse();
  void RemoveAll() { coords_.clear(); }

  // The coordinates, point after point (GetNbPoints() * GetDimension() values).
  const std::vector<double>& GetData() const { return coords_; }

 private:
  int dimension_;
  std::vector<double> coords_;
};
VOQDeclareListPtr(VOQMathSetOfPointsND);
