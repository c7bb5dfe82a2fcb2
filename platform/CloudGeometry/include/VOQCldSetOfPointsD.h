#pragma once
// A set of points in double precision (x, y, z, millimetres), numbered from 1: the point
// store of the cloud body made from it (VOQGeoFactoryProtected::CreateCldBody(set)). It is
// no cell: the body lists no cell for it, and its points are not among the points of the
// body's cells (VOQCldBody::GetNbPoints and the identifiers). Counted; made with
// VOQGeoFactoryProtected::CreateCldSetOfPointsD for the factory it answers.
#include <vector>

#include "VOQGeometry.h"
#include "VOQMathPoint.h"

class VOQCldSetOfPointsD : public VOQGeometry {
  VOQDeclareClass
 public:
  // Appends a point; answers its number.
  int AddPoint(const VOQMathPoint& p);
  int GetNbPoints() const { return static_cast<int>(points_.size()); }
  // Point i, 1 to GetNbPoints(); E_INVALIDARG (p untouched) outside.
  HRESULT GetPoint(int i, VOQMathPoint& p) const;
  // The box of the points; empty for an empty set.
  VOQMathBox GetBoundingBox() const override;

 private:
  friend class VOQGeoFactoryProtected;
  explicit VOQCldSetOfPointsD(VOQGeoFactory* factory);
  std::vector<VOQMathPoint> points_;
};
VOQDeclareHandle(VOQCldSetOfPointsD);
