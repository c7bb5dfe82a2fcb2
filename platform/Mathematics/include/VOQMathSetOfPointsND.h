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

  // Where the point `point` lies against the polygon through the set's points in plan (their
  // coordinates 1 and 2, those of `point` too): -1 inside, 0 on an edge (within the larger
  // of the two `tolerance` values, millimetres), 1 outside; 2 when no polygon can be had (a
  // set of dimension below 2, fewer than 3 points in the range, a range or plane refused, a
  // coordinate that is not finite). The polygon runs from point `first` to point `last` (0:
  // the first, and the last point of the set); `plane` must be 0 (coordinates 1 and 2);
  // `closed` non-zero joins the last point to the first, without which no point is inside.
  // Insideness is the even-odd rule. O(number of points).
  int PointPosition(const double* point, const double tolerance[2], int first, int last, int plane, int closed) const;

  // The coordinates, point after point (GetNbPoints() * GetDimension() values).
  const std::vector<double>& GetData() const { return coords_; }

 private:
  int dimension_;
  std::vector<double> coords_;
};
VOQDeclareListPtr(VOQMathSetOfPointsND);
