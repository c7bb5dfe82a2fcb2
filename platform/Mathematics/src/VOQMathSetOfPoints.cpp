/*
 * Reads and replaces points by 1-based index; an index outside 1 to GetNbPoints() answers
 * E_INVALIDARG and changes nothing.
 */
#include "VOQMathSetOfPoints.h"

HRESULT VOQMathSetOfPoints::GetPoint(int i, VOQMathPoint& p) const {
  if (i < 1 || i > GetNbPoints()) return E_INVALIDARG;
  p = points_[static_cast<std::size_t>(i - 1)];
  return S_OK;
}

HRESULT VOQMathSetOfPoints::SetPoint(int i, const VOQMathPoint& p) {
  if (i < 1 || i > GetNbPoints()) return E_INVALIDARG;
  points_[static_cast<std::size_t>(i - 1)] = p;
  return S_OK;
}
