#include "VOQCldVectors.h"

#include <algorithm>
#include <climits>

VOQImplementClass(VOQCldVectors, TypeOfClass_Implementation, VOQCldUniCell, "VOQCldVectors")

VOQCldVectors::VOQCldVectors(VOQCldBody* body) : VOQCldUniCell(MetaObject()->GetName(), body) {}

int VOQCldVectors::AddVector(const float origin[3], const float vector[3], unsigned char state) {
  if (!origin || !vector) return 0;
  AddPoint(origin[0], origin[1], origin[2]);
  vectors_.push_back({{vector[0], vector[1], vector[2]}, state});
  GeometryChanged();
  return GetNbVectors();
}

int VOQCldVectors::AddVectors(int count, const float* origins, const float* vectors, const unsigned char* states) {
  if (count < 1 || !origins || !vectors || !states || count > INT_MAX - GetNbPoints(0)) return 0;
  const int first = GetNbVectors() + 1;
  ReserveVectors(GetNbVectors() + count);
  // The origins go to the point table in blocks converted to double, as AddVector converts
  // each; one block of identifiers per block is what single draws give.
  constexpr int kBlock = 4096;
  double xyz[3 * kBlock];
  for (int begin = 0; begin < count; begin += kBlock) {
    const int n = std::min(kBlock, count - begin);
    for (int k = 0; k < 3 * n; ++k) xyz[k] = origins[3 * begin + k];
    AddPoints(n, xyz);
  }
  for (int k = 0; k < count; ++k)
    vectors_.push_back({{vectors[3 * k], vectors[3 * k + 1], vectors[3 * k + 2]}, states[k]});
  GeometryChanged();
  return first;
}

HRESULT VOQCldVectors::ReserveVectors(int count) {
  if (count < 0) return E_INVALIDARG;
  ReservePoints(count);
  vectors_.reserve(static_cast<std::size_t>(count));
  return S_OK;
}

HRESULT VOQCldVectors::GetVector(int i, float origin[3], float vector[3]) const {
  if (i < 1 || i > GetNbVectors() || !origin || !vector) return E_INVALIDARG;
  VOQMathPoint o;
  GetPoint(i, o);
  origin[0] = static_cast<float>(o.GetX());
  origin[1] = static_cast<float>(o.GetY());
  origin[2] = static_cast<float>(o.GetZ());
  const Entry& e = vectors_[static_cast<std::size_t>(i - 1)];
  for (int k = 0; k < 3; ++k) vector[k] = e.vector[k];
  return S_OK;
}

HRESULT VOQCldVectors::GetEntryList(int& count, int*& entries) const {
  count = GetNbVectors();
  entries = nullptr;
  if (count == 0) return S_OK;
  entries = new int[static_cast<std::size_t>(count)];
  for (int k = 0; k < count; ++k) entries[k] = k + 1;
  return S_OK;
}

unsigned char VOQCldVectors::GetEntryState(int i) const {
  return (i < 1 || i > GetNbVectors()) ? 0 : vectors_[static_cast<std::size_t>(i - 1)].state;
}

HRESULT VOQCldVectors::SetEntryState(int i, unsigned char state) {
  if (i < 1 || i > GetNbVectors()) return E_INVALIDARG;
  vectors_[static_cast<std::size_t>(i - 1)].state = state;
  return S_OK;
}

VOQMathBox VOQCldVectors::ComputeBox() const {
  VOQMathBox box;
  for (int i = 1; i <= GetNbVectors(); ++i) {
    if (!IsPointActive(i)) continue;
    VOQMathPoint o;
    GetPoint(i, o);
    const Entry& e = vectors_[static_cast<std::size_t>(i - 1)];
    box.AddInside(o);
    box.AddInside(o + VOQMathVector(e.vector[0], e.vector[1], e.vector[2]));
  }
  return box;
}
