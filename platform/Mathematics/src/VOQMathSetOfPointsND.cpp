#include "VOQMathSetOfPointsND.h"

#include <algorithm>

VOQMathSetOfPointsND::VOQMathSetOfPointsND(int dimension) : dimension_(std::max(dimension, 1)) {}

int VOQMathSetOfPointsND::AddPoint(const double* coords) {
  coords_.insert(coords_.end(), coords, coords + dimension_);
  return GetNbPoints();
}

HRESULT VOQMathSetOfPointsND::GetPoint(int i, double* coords) const {
  const double* p = GetCoords(i);
  if (!p || !coords) return E_INVALIDARG;
  std::copy(p, p + dimension_, coords);
  return S_OK;
}

HRESULT VOQMathSetOfPointsND::SetPoint(int i, const double* coords) {
  if (i < 1 || i > GetNbPoints() || !coords) return E_INVALIDARG;
  std::copy(coords, coords + dimension_, coords_.begin() + static_cast<std::ptrdiff_t>(i - 1) * dimension_);
  return S_OK;
}

const double* VOQMathSetOfPointsND::GetCoords(int i) const {
  if (i < 1 || i > GetNbPoints()) return nullptr;
  return coords_.data() + static_cast<std::ptrdiff_t>(i - 1) * dimension_;
}

HRESULT VOQMathSetOfPointsND::Append(const VOQMathSetOfPointsND& other, int from) {
  if (other.dimension_ != dimension_) return E_INVALIDARG;
  const int first = std::max(from, 1);
  if (first > other.GetNbPoints()) return S_OK;
  // Copied through an index range, so a set may append itself.
  const std::vector<double> tail(other.coords_.begin() + static_cast<std::ptrdiff_t>(first - 1) * dimension_,
                                 other.coords_.end());
  coords_.insert(coords_.end(), tail.begin(), tail.end());
  return S_OK;
}

void VOQMathSetOfPointsND::Reverse() {
  const int n = GetNbPoints();
  for (int a = 0, b = n - 1; a < b; ++a, --b)
    std::swap_ranges(coords_.begin() + static_cast<std::ptrdiff_t>(a) * dimension_,
                     coords_.begin() + static_cast<std::ptrdiff_t>(a + 1) * dimension_,
                     coords_.begin() + static_cast<std::ptrdiff_t>(b) * dimension_);
}
