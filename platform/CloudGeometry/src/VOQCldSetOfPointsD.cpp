/*
 * Keeps a growable list of points addressed by numbers from 1, so point i lies at index i - 1. The
 * bounding box is not cached but gathered from all the points on request.
 */
#include "VOQCldSetOfPointsD.h"

VOQImplementClass(VOQCldSetOfPointsD, TypeOfClass_Implementation, VOQGeometry, "VOQCldSetOfPointsD")

VOQCldSetOfPointsD::VOQCldSetOfPointsD(VOQGeoFactory* factory) : VOQGeometry(MetaObject()->GetName(), factory) {}

int VOQCldSetOfPointsD::AddPoint(const VOQMathPoint& p) {
  points_.push_back(p);
  return GetNbPoints();
}

HRESULT VOQCldSetOfPointsD::GetPoint(int i, VOQMathPoint& p) const {
  if (i < 1 || i > GetNbPoints()) return E_INVALIDARG;
  p = points_[static_cast<std::size_t>(i - 1)];
  return S_OK;
}

VOQMathBox VOQCldSetOfPointsD::GetBoundingBox() const {
  VOQMathBox box;
  for (const VOQMathPoint& p : points_) box.AddInside(p);
  return box;
}
