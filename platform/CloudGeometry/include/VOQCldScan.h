#pragma once
// A polyline (cell type 0x0D212005): its points in order. Valid when it has two active
// points.
#include "VOQCldUniCell.h"
#include "VOQMathPlane.h"
#include "VOQTypes.h"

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

  // The plane the polyline lies in, as its maker gives it (the section plane that produced
  // it, the plane of the scan it copies): kept as given; GetPlane answers S_FALSE, `plane`
  // untouched, until one is given.
  void SetPlane(const VOQMathPlane& plane);
  HRESULT GetPlane(VOQMathPlane& plane) const;

  // Appends a point that copies the point of reference `reference` (its identifier) of the
  // body the scan was made in (VOQCldBody::FindPoint): its position, colour and symbol, active,
  // under a new identifier. Answers its number, or 0 (nothing appended) when the scan's body
  // is gone or has no point of that reference.
  int AppendPointReference(int reference);

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldScan(VOQCldBody* body);
  VOQMathPlane plane_;
  bool hasPlane_ = false;
};
VOQDeclareHandle(VOQCldScan);
VOQDeclareListPtr(VOQCldScan);
