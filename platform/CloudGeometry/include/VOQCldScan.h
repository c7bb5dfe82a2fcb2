#pragma once
// A polyline (cell type 0x0D212005): its points in order. Valid when it has two active
// points.
#include "VOQCldUniCell.h"
#include "VOQMathPlane.h"

class VOQCldScan : public VOQCldUniCell {
  VOQDeclareClass
 public:
  static constexpr unsigned int TypeCode = 0x0D212005u;
  unsigned int GetCellType() const override { return TypeCode; }
  bool IsValid() const override { return GetNbPoints(1) >= 2; }

  // Inserts a point so that it becomes number i (1 to GetNbPoints(0) + 1); the later points
  // are renumbered up by one. Answers i, or 0 when i is out of range.
  int InsertPoint(int i, const VOQMathPoint& p);
  // Length of the polyline through its active points, millimetres.
  double GetLength() const;
  // True when the first and last active points coincide exactly and there are at least three.
  bool IsClosed() const;
  // True when every active point lies within `tolerance` (millimetres) of one plane, given in
  // `plane` (the plane of the first three points that are not aligned, normal following the
  // right-hand rule around them). A polyline whose points are all aligned (or that has fewer
  // than three) answers false.
  bool IsPlanar(VOQMathPlane& plane, double tolerance) const;

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldScan(VOQCldBody* body);
};
VOQDeclareHandle(VOQCldScan);
VOQDeclareListPtr(VOQCldScan);
